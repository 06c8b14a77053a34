// Files dropped on a window, as the shell hands them over with
// WM_DROPFILES.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace kvl::test {

// A drop of `files` at `point` (freed by DragFinish).
HDROP MakeFileDrop(const std::vector<std::string>& files, POINT point = {});

}  // namespace kvl::test
