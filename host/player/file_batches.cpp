#include "host/player/file_batches.h"

#include <shellapi.h>

#include "host/saving/progress.h"

namespace kvl::player {

std::string FileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

DWORD ProcessFiles(HWND owner, const std::vector<std::string>& files, FileBatchTexts texts,
                   const FileAction& action) {
  using namespace kvl::saving;
  if (files.empty() || !action) return 0;
  DWORD total = 0;
  if (files.size() == 1) {
    std::string caption = std::string(texts.first) + ": " + FileNamePart(files[0]);
    OpenProgress(owner, kProgressDialog, caption.c_str());
    total = action(owner, files[0].c_str());
    CloseProgress();
    return total;
  }
  DWORD count = static_cast<DWORD>(files.size());
  OpenProgress(owner, kDoubleProgressDialog, texts.first);
  SetUpperBar(0, count);
  SetTopLine(texts.second);
  for (DWORD done = 0; done < count && !CancelRequested(); ++done) {
    ClearSkip();
    total += action(owner, files[done].c_str());
    SetUpperBar(done + 1, count);
  }
  CloseProgress();
  return total;
}

std::vector<std::string> DroppedFileNames(HDROP drop) {
  std::vector<std::string> names;
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string name(length + 1, '\0');
    DragQueryFileA(drop, i, name.data(), length + 1);
    name.resize(length);
    names.push_back(name);
  }
  return names;
}

}  // namespace kvl::player
