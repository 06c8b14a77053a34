/*
 * Runs the modal "Select" dialog, in which the user picks the members of an archive.
 * RunSelectionDialog passes a Selection through the creation parameter. WM_INITDIALOG keeps it in
 * DWLP_USER, lays out the controls, reads the whole directory in one read and fills the list. Each
 * line carries its member's index as item data. Select all, none, invert and the filter box act on
 * the list in place. OK turns the selected lines into an ArchiveEntry chain that becomes the
 * dialog's result; cancel, close and any failure end with 0, which the caller receives as null.
 */
#include "plugins/resource/frame/selection_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "plugins/common/dialogs.h"
#include "plugins/resource/frame/entry_chain.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/frame/selection_list.h"

namespace kvl::archive {

namespace {

// Held on RunSelectionDialog's stack for the whole modal loop; members are the listed members in
// directory order, and list item data indexes into them.
struct Selection {
  const ArchivePlugin& plugin;
  const char* path;
  ByteReader& file;
  const OpenedDirectory& opened;
  std::vector<Member> members;
  bool extensionsCollected = false;
  FilterTexts filterTexts;  // what the filter box holds
  int percent = 0;          // what the progress bar shows
};

const SelectDialogValues& Values(const Selection& s) { return s.plugin.select; }

void SetStatus(HWND dialog, const Selection& s, const char* text) {
  SendDlgItemMessageA(dialog, Values(s).status_bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

// Moves the progress bar to 100 × done / total, repainting only when the
// bar changes.
void SetProgress(HWND dialog, Selection& s, size_t done, size_t total) {
  // MulDiv rounds: with total 3, done 1 gives 33 and done 2 gives 67. A total of 0 resets the bar
  // to 0. The bar moves at most about a hundred times per pass however many members there are, and
  // UpdateWindow paints it because no message loop runs during a pass.
  int percent = total == 0 ? 0 : MulDiv(100, static_cast<int>(done), static_cast<int>(total));
  if (percent == s.percent) return;
  s.percent = percent;
  SendDlgItemMessageA(dialog, Values(s).progress_bar, PBM_SETPOS, percent, 0);
  UpdateWindow(dialog);
}

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_SELECT_LIST); }

void AddFilterText(HWND dialog, Selection& s, const std::string& text) {
  // Only texts that filterTexts accepts reach the combo box, so the two hold the same entries.
  if (!s.filterTexts.Add(text)) return;
  SendDlgItemMessageA(dialog, IDC_SELECT_FILTER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void AddExtension(HWND dialog, Selection& s, const std::string& name) {
  // A name with no extension pattern adds nothing to the filter box.
  std::optional<std::string> pattern = ExtensionPattern(name);
  if (pattern) AddFilterText(dialog, s, *pattern);
}

// The list is filled with its drawing off: a list box that repaints after
// every line makes a large directory take minutes.
void FillList(HWND dialog, Selection& s, const std::string* filter) {
  SetProgress(dialog, s, 0, 0);
  HWND list = List(dialog);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Extensions are gathered only during the first unfiltered fill of a dialog that has a filter
  // box; refilters keep that set.
  bool collect = Values(s).filter_box && filter == nullptr && !s.extensionsCollected;
  HWND filterBox = GetDlgItem(dialog, IDC_SELECT_FILTER);
  if (collect) SendMessageA(filterBox, WM_SETREDRAW, FALSE, 0);
  for (size_t i = 0; i < s.members.size(); ++i) {
    const Member& m = s.members[i];
    std::string name = BaseName(*s.plugin.format, m);
    if (filter == nullptr || PassesFilter(*filter, name)) {
      std::string line = ListLine(Values(s).list_line, name, m.size);
      LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      // LB_ADDSTRING returns a negative value on failure, and then no item data is set; otherwise
      // the item data keeps the member's position, since after filtering, line numbers no longer
      // match s.members.
      if (item >= 0) SendMessageA(list, LB_SETITEMDATA, item, static_cast<LPARAM>(i));
    }
    if (collect) AddExtension(dialog, s, name);
    SetProgress(dialog, s, i + 1, s.members.size());
  }
  if (collect) {
    SendMessageA(filterBox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(filterBox, nullptr, TRUE);
  }
  s.extensionsCollected = s.extensionsCollected || collect;
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  // The bar is cleared once the list is full.
  SetProgress(dialog, s, 0, 0);
}

std::vector<int> SelectedItems(HWND dialog) {
  HWND list = List(dialog);
  LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
  // LB_GETSELCOUNT returns a negative value for a single-selection list, which gives an empty
  // selection here.
  std::vector<int> items(count > 0 ? static_cast<size_t>(count) : 0);
  if (!items.empty()) {
    SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
  }
  return items;
}

// The chain of the selected members, named as the plug-in lists them
// (every listed member is named in directory order, so a duplicate name
// gets the same index prefix as in the full list).
ArchiveEntry* BuildChain(HWND dialog, Selection& s) {
  SetStatus(dialog, s, "Checking selection...");
  SetProgress(dialog, s, 0, 0);
  MemberNamer namer(*s.plugin.format, AddIndex());
  std::vector<std::string> names;
  names.reserve(s.members.size());
  for (const Member& m : s.members) names.push_back(namer.Name(m));
  std::vector<int> items = SelectedItems(dialog);
  EntryChain chain;
  for (size_t k = 0; k < items.size(); ++k) {
    LRESULT data = SendMessageA(List(dialog), LB_GETITEMDATA, items[k], 0);
    // Item data out of range is skipped. A failed Append returns null, which ends the dialog like
    // a cancel, and the chain's destructor frees the records already made.
    if (data >= 0 && static_cast<size_t>(data) < names.size() && !chain.Append(names[data])) return nullptr;
    SetProgress(dialog, s, k + 1, items.size());
  }
  SetProgress(dialog, s, 0, 0);
  return chain.Release();
}

void Invert(HWND dialog, Selection& s) {
  std::vector<int> items = SelectedItems(dialog);
  SendMessageA(List(dialog), LB_SETSEL, TRUE, -1);
  SetStatus(dialog, s, "Inverting selection...");
  for (size_t k = 0; k < items.size(); ++k) {
    SendMessageA(List(dialog), LB_SETSEL, FALSE, items[k]);
    SetProgress(dialog, s, k + 1, items.size());
  }
  SetProgress(dialog, s, 0, 0);
  SetStatus(dialog, s, "Ready");
}

void Refilter(HWND dialog, Selection& s) {
  char text[MAX_PATH] = {};
  // The filter is at most MAX_PATH - 1 characters, and the list is rebuilt from every member, not
  // only the lines shown.
  GetDlgItemTextA(dialog, IDC_SELECT_FILTER, text, sizeof text);
  std::string filter = text;
  SetStatus(dialog, s, "Filtering list...");
  FillList(dialog, s, &filter);
  SetStatus(dialog, s, "Ready");
}

void LayOut(HWND dialog, Selection& s) {
  char caption[MAX_PATH + 128];
  std::string file(CaptionFileName(s.path, Values(s).later_separator));
  // The file name is cut to MAX_PATH characters, leaving the buffer's other 128 for the rest of
  // caption_format.
  wsprintfA(caption, Values(s).caption_format, file.substr(0, MAX_PATH).c_str());
  SetWindowTextA(dialog, caption);
  RECT status{}, progress{}, list{};
  GetClientRect(GetDlgItem(dialog, Values(s).status_bar), &status);
  GetClientRect(GetDlgItem(dialog, Values(s).progress_bar), &progress);
  // The single status part ends short of the right side by the progress bar's width plus the
  // margin: a status bar 500 wide, a progress bar 150 wide and a margin of 10 give 340.
  int edge = status.right - progress.right - Values(s).status_margin;
  SendDlgItemMessageA(dialog, Values(s).status_bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
  SendDlgItemMessageA(dialog, Values(s).progress_bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendDlgItemMessageA(dialog, Values(s).progress_bar, PBM_SETPOS, 0, 0);
  GetClientRect(List(dialog), &list);
  // One tab stop at a fixed fraction of the list's client width lines up the size column.
  int tab = list.right / Values(s).tab_divisor;
  SendMessageA(List(dialog), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  if (Values(s).filter_box) {
    // "*.*" is the first entry and is selected, so the first fill is unfiltered.
    AddFilterText(dialog, s, "*.*");
    SendDlgItemMessageA(dialog, IDC_SELECT_FILTER, CB_SETCURSEL, 0, 0);
  }
}

// Reads the whole directory and keeps the members listings offer; false
// when it cannot be held or read. Every size is checked against what the
// allocation or message takes, also where size_t and LPARAM have 32 bits.
bool ReadDirectory(HWND dialog, Selection& s) {
  const uint32_t n = s.opened.count;
  const uint32_t entry_size = s.plugin.format->layout.entry_size;
  SetStatus(dialog, s, "Allocating memory for list...");
  const uint32_t member_size = sizeof(Member);
  // Each byte count is bounded by what receives it: the list storage by LPARAM, the directory
  // buffer by size_t, the member vector by ptrdiff_t. An overflow fails before anything is
  // allocated.
  std::optional<uint64_t> storage = CheckedBytes(n, Values(s).storage_per_item, std::numeric_limits<LPARAM>::max());
  std::optional<uint64_t> bytes = CheckedBytes(n, entry_size, std::numeric_limits<size_t>::max());
  std::optional<uint64_t> members = CheckedBytes(n, member_size, std::numeric_limits<ptrdiff_t>::max());
  if (!storage || !bytes || !members) return false;
  // Storage is reserved for all n entries, even those IsListed later drops.
  SendMessageA(List(dialog), LB_INITSTORAGE, n, static_cast<LPARAM>(*storage));
  std::vector<uint8_t> directory;
  try {
    directory.resize(static_cast<size_t>(*bytes));
    s.members.reserve(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  SetStatus(dialog, s, Values(s).reading_status);
  // The directory is read in one call, and a short read fails the whole dialog.
  if (s.file.ReadAt(s.opened.directory.start, directory.data(), directory.size()) != directory.size()) return false;
  EntryDecoder decoder(*s.plugin.format, s.opened.directory);
  for (uint32_t i = 0; i < n; ++i) {
    // size_t{i} keeps the product in size_t; the bytes check above bounds it.
    Member m = decoder.Next(directory.data() + size_t{i} * entry_size);
    // Entries IsListed rejects are decoded but never shown or named.
    if (IsListed(m)) s.members.push_back(std::move(m));
  }
  return true;
}

void Initialise(HWND dialog, Selection& s) {
  common::CenterDialog(dialog);
  LayOut(dialog, s);
  // Shown before the long read so the status text is visible. All of Initialise runs inside
  // WM_INITDIALOG, so any input waits in the queue until the list is full.
  ShowWindow(dialog, SW_SHOW);
  if (!ReadDirectory(dialog, s)) {
    // The dialog closes once WM_INITDIALOG returns, with result 0, which becomes null.
    EndDialog(dialog, 0);
    return;
  }
  SetStatus(dialog, s, "Filling file list...");
  FillList(dialog, s, nullptr);
  SetStatus(dialog, s, "Ready");
}

bool Command(HWND dialog, Selection& s, int id, int code) {
  switch (id) {
    // The chain becomes the dialog's result and passes to RunSelectionDialog's caller; it is null
    // when nothing is selected or a record cannot be allocated.
    case IDOK: EndDialog(dialog, reinterpret_cast<INT_PTR>(BuildChain(dialog, s))); return true;
    case IDCANCEL: EndDialog(dialog, 0); return true;
    case IDC_SELECT_ALL: SendMessageA(List(dialog), LB_SETSEL, TRUE, -1); return true;
    case IDC_SELECT_NONE: SendMessageA(List(dialog), LB_SETSEL, FALSE, -1); return true;
    case IDC_SELECT_INVERT: Invert(dialog, s); return true;
    case IDC_SELECT_FILTER:
      // Only a changed combo box selection refilters; other notifications get default handling.
      if (code != CBN_SELCHANGE || !Values(s).filter_box) return false;
      Refilter(dialog, s);
      return true;
    default: return false;
  }
}

INT_PTR CALLBACK SelectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) try {
  try {
    if (message == WM_INITDIALOG) {
      // Stored first, so messages sent while Initialise runs find the Selection. Messages that
      // arrive before WM_INITDIALOG find null and return FALSE.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Initialise(dialog, *reinterpret_cast<Selection*>(lParam));
      return TRUE;
    }
    auto* s = reinterpret_cast<Selection*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (s == nullptr) return FALSE;
    if (message == WM_COMMAND) return Command(dialog, *s, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    if (message == WM_CLOSE) {
      EndDialog(dialog, 0);
      return TRUE;
    }
  } catch (...) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
} catch (...) {
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}

}  // namespace

ArchiveEntry* RunSelectionDialog(const ArchivePlugin& plugin, const char* path, ByteReader& file,
                                 const OpenedDirectory& opened) {
  // The template's status bar and progress bar classes must be registered before the dialog is
  // created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  Selection s{plugin, path, file, opened, {}};
  INT_PTR result = DialogBoxParamA(plugin.descriptor->Instance, "Select", GetActiveWindow(), SelectionProc,
                                   reinterpret_cast<LPARAM>(&s));
  // -1 means the dialog could not be created; like 0 from a cancel, it gives null.
  return result == -1 ? nullptr : reinterpret_cast<ArchiveEntry*>(result);
}

}  // namespace kvl::archive
