/*
 * Shows the shell folder browser, preselected on a starting directory, and returns the chosen
 * file-system path.
 */
#include "host/player/options/folder_browser.h"

#include <shlobj.h>

#include "host/plugins/text_fields.h"

namespace kvl::player::options {

namespace {

int CALLBACK SelectStart(HWND browser, UINT message, LPARAM, LPARAM start) {
  // Once the browser is ready, the path string passed as lParam selects the starting folder.
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, start);
  return 0;
}

}  // namespace

std::optional<std::string> BrowseForDirectory(HWND owner, const char* title, const std::string& start) {
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStart;
  // The pointer is valid only while `start` lives, and that covers the whole modal browse call.
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (chosen == nullptr) return std::nullopt;
  char path[MAX_PATH] = {};
  BOOL ok = SHGetPathFromIDListA(chosen, path);
  // The item list is freed whether or not a path could be read from it.
  CoTaskMemFree(chosen);
  if (!ok) return std::nullopt;
  // A path that cannot be read from the chosen item counts as cancelled.
  return host::WithTrailingBackslash(path);
}

}  // namespace kvl::player::options
