/*
 * Builds dialog filter strings and drives the Win32 open, save and folder dialogs. Filters are
 * NUL-separated description/pattern pairs ended by one more NUL; PluginFilter and SaveItemFilter
 * build them through AppendPairs, within kFilterCapacity. Each dialog runs inside a
 * CurrentDirectoryKept, so the process folder is put back afterwards. ChooseDirectory passes a
 * BrowseState to the browse callback, which swaps the dialog's title text for a subclassed check
 * box. The box writes its state into the caller's bool when destroyed, and the font made for it is
 * deleted once the dialog has returned.
 */
#include "host/commands/file_dialogs.h"
#include "host/plugins/reporting.h"

#include <cderr.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "host/saving/template_name.h"

namespace kvl::commands {
namespace {

// Room for the open dialog's result: with several files allowed it holds the folder and every
// chosen name, each ending in a NUL.
constexpr size_t kOpenResultSize = 60000;
constexpr size_t kSaveNameSize = 2000;
constexpr int kBrowseTitleControl = 0x3742;  // the static text above the folder tree
constexpr int kRecurseBoxId = 0x4101;

// Appends a plug-in's pairs while the whole filter, with its final empty
// text, stays within the buffer.
void AppendPairs(std::string& filter, const char* pairs) {
  if (pairs == nullptr) return;
  std::string own;
  // p points at a description and pattern just past that description's NUL; each round moves p
  // past the pattern's NUL.
  for (const char* p = pairs; *p != '\0';) {
    const char* pattern = p + std::strlen(p) + 1;
    if (*pattern == '\0') break;  // a description without pattern ends the list
    own.append(p).push_back('\0');
    own.append(pattern).push_back('\0');
    p = pattern + std::strlen(pattern) + 1;
  }
  // All or nothing: a plug-in's pairs go in only when they, the filter so far and the final NUL
  // fit; with 29990 characters already and 15 new, 29990 + 15 + 1 > 30000, so this plug-in is
  // skipped.
  if (filter.size() + own.size() + 1 <= kFilterCapacity) filter += own;
}

void AppendList(std::string& filter, const host::PluginList& list, bool audio) {
  for (host::PluginEntry* e = list.Head; e != nullptr; e = e->Next) {
    AppendPairs(filter, audio ? e->Audio()->Filter : e->Resource()->Filter);
  }
}

std::string CurrentDirectory() {
  char dir[MAX_PATH] = {};
  // On failure dir stays zeroed and an empty string comes back, which CurrentDirectoryKept treats
  // as nothing to restore.
  GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

// The program's current folder as it was before a dialog, put back after
// it: browsing in a dialog must not change the folder for the rest of the
// run (OFN_NOCHANGEDIR asks the same of the file dialogs; this also holds
// for the folder dialogs and for a system that does not honour it).
class CurrentDirectoryKept {
 public:
  CurrentDirectoryKept() : directory_(CurrentDirectory()) {}
  ~CurrentDirectoryKept() {
    if (!directory_.empty() && CurrentDirectory() != directory_) SetCurrentDirectoryA(directory_.c_str());
  }
  CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
  CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

 private:
  std::string directory_;
};

// State of one subclassed check box: where to store its checked state and the button procedure it
// replaced.
struct RecurseBox {
  bool* recurse;
  WNDPROC base = nullptr;
};

LRESULT CALLBACK RecurseBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) try {
  auto* state = reinterpret_cast<RecurseBox*>(GetWindowLongPtrA(box, GWLP_USERDATA));
  // WM_DESTROY is the last message during which the box can still be asked for its check state, so
  // the result is copied out then.
  if (message == WM_DESTROY) {
    *state->recurse = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // Every message, WM_DESTROY included, still reaches the original button procedure.
  return CallWindowProcA(state->base, box, message, wParam, lParam);
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

struct BrowseState {
  const char* title;
  RecurseBox box;
  HFONT font = nullptr;
};

void ReplaceTitleByRecurseBox(HWND dialog, BrowseState& state) {
  SetWindowTextA(dialog, state.title);
  // Placement used when the dialog has no title control to take the place of.
  RECT r{10, 10, 210, 30};
  HWND title = GetDlgItem(dialog, kBrowseTitleControl);
  if (title != nullptr) {
    GetWindowRect(title, &r);
    // Converts the screen rectangle to dialog client coordinates, treating the RECT as two POINTs.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    ShowWindow(title, SW_HIDE);
  }
  HWND box = CreateWindowExA(0, "BUTTON", "Recurse subdirectories",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRecurseBoxId)),
                             GetModuleHandleA(nullptr), nullptr);
  if (box == nullptr) return;
  HDC dc = GetDC(dialog);
  // Pixel height of an 8-point font at the screen's DPI, negative to ask for character height; at
  // 96 DPI, -MulDiv(8, 96, 72) = -11.
  int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(dialog, dc);
  state.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  // Every dialog's box starts checked, whatever the caller's bool held.
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  // User data is set before the procedure is swapped, so RecurseBoxProc finds its state from its
  // first message.
  SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state.box));
  state.box.base = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecurseBoxProc)));
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) try {
  // data is the BrowseState that ChooseDirectory put in BROWSEINFOA.lParam.
  if (message == BFFM_INITIALIZED) ReplaceTitleByRecurseBox(dialog, *reinterpret_cast<BrowseState*>(data));
  return 0;
} catch (...) {
  return 0;
}

int CALLBACK SelectStartCallback(HWND dialog, UINT message, LPARAM, LPARAM start) {
  // start is ChooseFolder's path as a C string; TRUE says lParam is a path, not an item ID list.
  if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, start);
  return 0;
}

std::optional<std::string> BrowseForFolder(BROWSEINFOA& info) {
  CurrentDirectoryKept kept;
  // The shell dialog needs COM on this thread; it is uninitialised only when this call succeeded,
  // which includes S_FALSE on an already initialised thread.
  HRESULT com = CoInitialize(nullptr);
  char display[MAX_PATH] = {};
  info.pszDisplayName = display;
  // Replaces any flags the caller set, so only file-system folders can be chosen.
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  std::optional<std::string> directory;
  if (chosen != nullptr) {
    char path[MAX_PATH] = {};
    // A chosen item with no file-system path gives no directory.
    if (SHGetPathFromIDListA(chosen, path)) directory = path;
    // The returned item ID list belongs to the caller and is freed whether or not a path was
    // found.
    CoTaskMemFree(chosen);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return directory;
}

}  // namespace

std::string PluginFilter(const host::PluginManager& plugins, FilterOrder order) {
  // The explicit length 20 keeps the embedded NULs: 15 characters plus NUL, then 3 plus NUL.
  std::string filter("All Files (*.*)\0*.*\0", 20);
  bool audioFirst = order == FilterOrder::kAudioFirst;
  // Whichever list goes first, the flag matches it, so each plug-in's Filter is read through its
  // own kind.
  AppendList(filter, audioFirst ? plugins.AudioPlugins() : plugins.ResourcePlugins(), audioFirst);
  AppendList(filter, audioFirst ? plugins.ResourcePlugins() : plugins.AudioPlugins(), !audioFirst);
  // The empty text that ends the pair list.
  filter.push_back('\0');
  return filter;
}

std::string SaveItemFilter(const AudioFilePlugin* plugin) {
  std::string filter;
  if (plugin != nullptr) AppendPairs(filter, plugin->Filter);
  filter.append("All Files (*.*)\0*.*\0", 20);
  filter.push_back('\0');
  return filter;
}

std::vector<std::string> SplitMultiSelection(const char* result) {
  std::vector<std::string> names;
  std::string first = result;
  // An empty result yields no names.
  if (first.empty()) return names;
  const char* p = result + first.size() + 1;
  // Nothing after the first text: it is one full path.
  if (*p == '\0') return {first};
  if (first.back() != '\\') first.push_back('\\');
  for (; *p != '\0'; p += std::strlen(p) + 1) names.push_back(first + p);
  return names;
}

namespace {

// The parts both file dialogs share: owner, filter, result buffer, the
// current directory as the starting place, title.
OPENFILENAMEA FileDialogRecord(HWND owner, const char* title, const std::string& filter,
                               std::string& buffer, DWORD capacity, const std::string& initialDir) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = capacity;
  ofn.lpstrInitialDir = initialDir.c_str();
  ofn.lpstrTitle = title;
  return ofn;
}

}  // namespace

std::vector<std::string> ChooseFilesToOpen(HWND owner, const char* title, const std::string& filter) {
  std::string result(kOpenResultSize, '\0');
  std::string initial = CurrentDirectory();
  OPENFILENAMEA ofn = FileDialogRecord(owner, title, filter, result,
                                       static_cast<DWORD>(result.size() - 2), initial);
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
              OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Made after reading the initial folder and before the dialog, so the folder in force beforehand
  // is restored on every return.
  CurrentDirectoryKept kept;
  if (!GetOpenFileNameA(&ofn)) return {};
  return SplitMultiSelection(result.c_str());
}

std::string WithDefaultExtension(const std::string& name, const char* extension) {
  return saving::WithExtensionIfNone(name, extension);
}

std::optional<std::string> ChooseFileToSave(HWND owner, const char* title, const std::string& filter,
                                            const std::string& proposed, const char* defaultExtension,
                                            const SaveDialogExtension* extension) {
  std::string name(kSaveNameSize, '\0');
  // At most kSaveNameSize - 1 characters are copied, leaving at least one NUL; a 2500-character
  // proposal is cut to 1999.
  name.replace(0, (std::min)(proposed.size(), kSaveNameSize - 1), proposed.substr(0, kSaveNameSize - 1));
  std::string initial = CurrentDirectory();
  OPENFILENAMEA ofn = FileDialogRecord(owner, title, filter, name,
                                       static_cast<DWORD>(kSaveNameSize), initial);
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (extension != nullptr) {
    ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn.hInstance = extension->instance;
    ofn.lpTemplateName = extension->templateName;
    ofn.lpfnHook = extension->hook;
    ofn.lCustData = extension->data;
  }
  CurrentDirectoryKept kept;
  BOOL chosen = GetSaveFileNameA(&ofn);
  // A proposal that is not a valid file name makes the dialog fail; the buffer is cleared and the
  // dialog shown once more with no proposal.
  if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
    std::fill(name.begin(), name.end(), '\0');
    chosen = GetSaveFileNameA(&ofn);
  }
  if (!chosen) return std::nullopt;
  // name.c_str() stops at the first NUL, dropping the buffer's unused rest.
  return WithDefaultExtension(name.c_str(), defaultExtension);
}

std::optional<std::string> ChooseDirectory(HWND owner, const char* title, bool& recurse) {
  // state lives on this frame for the whole dialog, which the box's procedure and its font rely
  // on.
  BrowseState state{title, {&recurse}};
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title;
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&state);
  std::optional<std::string> directory = BrowseForFolder(info);
  // The font is deleted only after the dialog, and the box using it, are gone.
  if (state.font != nullptr) DeleteObject(state.font);
  return directory;
}

std::optional<std::string> ChooseFolder(HWND owner, const char* title, const std::string& start) {
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title;
  info.lpfn = &SelectStartCallback;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  return BrowseForFolder(info);
}

}  // namespace kvl::commands
