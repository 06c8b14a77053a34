// Names the file system takes as one. Windows compares file names without
// regard to letter case, and not only for ASCII letters: "été.raw" and
// "ÉTÉ.RAW" name the same file. Whoever keeps a set of the names a run has
// used compares them by this key.
#pragma once

#include <string>
#include <string_view>

namespace kvl::saving {

// `path` (the system's text encoding) upper-cased by the file system's case rules, as
// UTF-16. Two paths have the same key exactly when they differ only in
// letter case. Text that does not convert is kept as its bytes.
std::wstring FileNameKey(std::string_view path);

}  // namespace kvl::saving
