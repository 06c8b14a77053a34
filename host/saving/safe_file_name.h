// Turns text taken from files (titles, archive member names) into one file
// name that Windows accepts and that cannot leave the directory it is put
// in: no separators, no "." or "..", no device names, no characters the
// file system refuses.
#pragma once

#include <string>
#include <string_view>

namespace kvl::saving {

// One path component. Separators, control characters and the characters
// < > : " / \ | ? * become '_'; trailing dots and spaces are dropped;
// an empty result or one made only of dots becomes "_"; a reserved device
// name (CON, PRN, AUX, NUL, COM0-9, LPT0-9 and COM/LPT with a superscript
// 1, 2 or 3, with or without an extension, in any case) gets a leading '_'. Text that is already safe is unchanged.
std::string SafeFileNameComponent(std::string_view text);

// True when text is a component SafeFileNameComponent leaves unchanged.
bool IsSafeFileNameComponent(std::string_view text);

}  // namespace kvl::saving
