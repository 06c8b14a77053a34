// Several chosen files worked through under a DoubleProgressDialog whose
// upper bar counts the files: the add, scan and load commands and dropped
// files share it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kvl::ui {

// One file of the batch; returns what it added or found.
using BatchStep = std::function<DWORD(const std::string& path)>;

// Opens the window captioned `caption` (top line `topLine` when given),
// then for each path until Cancel: clears the skip flag, runs the step and
// moves the upper bar. Closes the window; returns the sum of the steps.
DWORD RunFileBatch(HWND owner, const std::vector<std::string>& paths, const char* caption,
                   const char* topLine, const BatchStep& step);

// The file name part of a path (after the last '\', '/' or ':').
std::string FileNamePart(const std::string& path);

}  // namespace kvl::ui
