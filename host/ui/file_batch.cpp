/*
 * Runs one step per path under a double progress window, moving the upper bar after each path, and
 * splits file names off paths.
 */
#include "host/ui/file_batch.h"

#include "host/ui/progress.h"

namespace kvl::ui {

DWORD RunFileBatch(HWND owner, const std::vector<std::string>& paths, const char* caption,
                   const char* topLine, const BatchStep& step) {
  const DWORD count = static_cast<DWORD>(paths.size());
  OpenProgress(owner, kDoubleProgressDialog, caption);
  if (topLine != nullptr) SetTopLine(topLine);
  SetUpperBar(0, count);
  DWORD total = 0;
  // Cancel is checked before each path, so a cancelled batch returns only the steps already run.
  // Skip is cleared first so that it applies to a single file.
  for (DWORD done = 0; done < count && !CancelRequested(); ++done) {
    ClearSkip();
    total += step(paths[done]);
    SetUpperBar(done + 1, count);
  }
  CloseProgress();
  return total;
}

std::string FileNamePart(const std::string& path) {
  // For example, "C:\a\b.bin" gives "b.bin" and "C:x.bin" gives "x.bin".
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace kvl::ui
