/*
 * Runs one file action over a list of paths under the progress window and sums the action's
 * results. It also reads the dropped file names out of a shell drop handle.
 */
#include "host/player/file_batches.h"

#include <shellapi.h>

#include "host/ui/file_batch.h"
#include "host/ui/progress.h"

namespace kvl::player {

DWORD ProcessFiles(HWND owner, const std::vector<std::string>& files, FileBatchTexts texts,
                   const FileAction& action) {
  using namespace kvl::ui;
  // An empty list or an empty action does nothing and gives 0.
  if (files.empty() || !action) return 0;
  // A single file gets a plain progress window instead of the double batch window, and its result
  // is returned directly.
  if (files.size() == 1) {
    std::string caption = std::string(texts.first) + ": " + FileNamePart(files[0]);
    OpenProgress(owner, kProgressDialog, caption.c_str());
    DWORD total = action(owner, files[0].c_str());
    CloseProgress();
    return total;
  }
  return RunFileBatch(owner, files, texts.first, texts.second,
                      [&](const std::string& path) { return action(owner, path.c_str()); });
}

std::vector<std::string> DroppedFileNames(HDROP drop) {
  std::vector<std::string> names;
  // Index 0xFFFFFFFF asks for the number of dropped files instead of a name.
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileA(drop, i, nullptr, 0);
    // The queried length leaves out the terminator, so one extra byte is allocated for it and
    // trimmed off afterwards.
    std::string name(length + 1, '\0');
    DragQueryFileA(drop, i, name.data(), length + 1);
    name.resize(length);
    names.push_back(name);
  }
  return names;
}

}  // namespace kvl::player
