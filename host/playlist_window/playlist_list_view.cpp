/*
 * Keeps a virtual list view in step with the playlist: rows_ holds one node pointer per row, and
 * the control itself stores only the row count and the selection. Row changes reported by the
 * playlist edit rows_ at once but only post kSyncRowsMessage, and SyncCount later pushes the new
 * count, so a burst of changes costs one LVM_SETITEMCOUNT. SelectedCount, FirstSelected and
 * SelectedRows call SyncCount first so the control's row indices agree with rows_. Selection
 * changes the window makes itself run inside a SelectionChange, which applies the enabling rules
 * once when it ends. remembered_ holds the node of the last lone selection so a click on empty
 * space can restore it.
 */
#include "host/playlist_window/playlist_list_view.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "host/playlist_window/row_texts.h"
#include "host/playlist_window/title_search.h"

namespace kvl::playlist_window {

// Marks selection changes the window makes itself; the enabling rules are
// applied once when the outermost change ends.
class PlaylistListView::SelectionChange {
 public:
  // Scopes nest through the counter, so only the end of the outermost one applies the rules;
  // ChangingSelection reads the same counter to skip per-row notifications meanwhile.
  explicit SelectionChange(PlaylistListView& view) : view_(view) { ++view_.changing_; }
  ~SelectionChange() {
    // The rules run after every change made in the scope, so they see the final selection count.
    if (--view_.changing_ == 0) view_.ApplyEnablingRules();
  }
  SelectionChange(const SelectionChange&) = delete;
  SelectionChange& operator=(const SelectionChange&) = delete;

 private:
  PlaylistListView& view_;
};

// Changes the selection of many rows without repainting each one; the
// list is repainted once at the end.
class RedrawPause {
 public:
  // With painting off, selecting many rows costs no per-row repaint; the destructor must
  // invalidate the list because nothing changed while paused was drawn.
  explicit RedrawPause(HWND list) : list_(list) { SendMessageA(list_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawPause() {
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // FALSE keeps the background; every row is repainted over it.
    InvalidateRect(list_, nullptr, FALSE);
  }
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  HWND list_;
};

// applyRules is called with no arguments whenever the rules must be reapplied; when empty,
// ApplyEnablingRules does nothing.
PlaylistListView::PlaylistListView(HWND owner, HWND list, playlist::Playlist& playlist,
                                   std::function<void()> applyRules)
    : owner_(owner), list_(list), playlist_(playlist), applyRules_(std::move(applyRules)) {}

// Columns must exist before FitColumnsToHeaders measures them, and rows_ must be filled before
// SyncCount sets the count and before the current node's row is looked up in rows_.
void PlaylistListView::Fill() {
  for (int i = 0; i < kColumnCount; ++i) {
    LVCOLUMNA column{};
    // A column whose table width is not positive gets no LVCF_WIDTH and keeps the control's
    // default width.
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | (kColumns[i].width > 0 ? LVCF_WIDTH : 0);
    column.fmt = kColumns[i].rightAligned ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = kColumns[i].width;
    column.pszText = const_cast<char*>(kColumns[i].header);
    column.iSubItem = i;
    SendMessageA(list_, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  FitColumnsToHeaders();
  for (PlaylistNode* node = playlist_.Head(); node != nullptr; node = node->Next) {
    rows_.push_back(node);
  }
  SyncCount();
  // The scope ends with Fill, so the rules are applied once after the initial row is selected.
  SelectionChange change(*this);
  long current = RowOf(playlist_.Current());
  if (current >= 0) {
    ListView_SetItemState(list_, current, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, current, FALSE);
    remembered_ = rows_[current];
  }
  // With no current node, or one without a row, row 0 is selected so a non-empty list starts with
  // exactly one selected row.
  if (SelectedCount() == 0 && !rows_.empty()) SetSelected(0, true);
}

// Columns 2 to 7 as wide as their header texts with the header's margins
// (the list view's own header sizing leaves too little room on some
// systems, and the texts are shown cut).
void PlaylistListView::FitColumnsToHeaders() {
  HWND header = ListView_GetHeader(list_);
  HDC dc = GetDC(header);
  // The header's own font must be in the DC, or the texts would be measured in the default font;
  // the old object is put back before the DC is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(header, WM_GETFONT, 0, 0)));
  // Example: with an edge width of 2 pixels the margin is 6 * 2 + 8 = 20 pixels added to each
  // measured text width.
  int margin = 6 * GetSystemMetrics(SM_CXEDGE) + 8;
  // Columns 0 and 1 keep the widths set when they were inserted.
  for (int i = 2; i < kColumnCount; ++i) {
    SIZE size{};
    GetTextExtentPoint32A(dc, kColumns[i].header, static_cast<int>(std::strlen(kColumns[i].header)), &size);
    ListView_SetColumnWidth(list_, i, size.cx + margin);
  }
  SelectObject(dc, old);
  ReleaseDC(header, dc);
}

// The first change since the last sync posts one kSyncRowsMessage; later ones only accumulate
// redrawAll_. rowsMoved is true when rows after the changed position shifted, so rows already on
// screen now show other nodes and the whole list must be repainted.
void PlaylistListView::CountChanged(bool rowsMoved) {
  redrawAll_ = redrawAll_ || rowsMoved;
  if (syncPosted_) return;
  syncPosted_ = true;
  PostMessageA(owner_, kSyncRowsMessage, 0, 0);
}

// Runs when the posted message arrives and also before any selection query; either way syncPosted_
// is cleared so the next change posts again.
void PlaylistListView::SyncCount() {
  syncPosted_ = false;
  if (shownCount_ != rows_.size()) {
    shownCount_ = rows_.size();
    // These flags stop the control from repainting everything and from scrolling; a full repaint
    // follows only when redrawAll_ says rows moved.
    SendMessageA(list_, LVM_SETITEMCOUNT, shownCount_, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  }
  if (redrawAll_) InvalidateRect(list_, nullptr, FALSE);
  redrawAll_ = false;
}

// A position past the end appends. Example: with 5 rows, inserting at 5 gives 6 rows and 5 + 1 is
// not below 6, so no full repaint is asked; inserting at 2 shifts the rows after it and asks for
// one.
void PlaylistListView::InsertRow(size_t position, PlaylistNode* node) {
  position = std::min(position, rows_.size());
  rows_.insert(rows_.begin() + static_cast<long>(position), node);
  CountChanged(position + 1 < rows_.size());
}

// Out-of-range positions are ignored; deleting the last row shifts nothing, since position then
// equals the new size.
void PlaylistListView::DeleteRow(size_t position) {
  if (position >= rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<long>(position));
  CountChanged(position < rows_.size());
}

// One pass compacts rows_ in place, skipping each listed position; positions must be strictly
// ascending because one iterator walks them alongside the rows. Example: rows A B C D with
// positions {1, 3} keep A and C, kept = 2.
void PlaylistListView::DeleteRows(const std::vector<size_t>& positions) {
  size_t kept = 0;
  auto gone = positions.begin();
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (gone != positions.end() && *gone == row) {
      ++gone;
    } else {
      rows_[kept++] = rows_[row];
    }
  }
  // No listed position matched a row, so nothing changed and no sync is posted.
  if (kept == rows_.size()) return;
  rows_.resize(kept);
  CountChanged(true);
}

// Only rows the control already counts are redrawn; a row beyond shownCount_ is drawn once the
// pending sync raises the count.
void PlaylistListView::UpdateRow(size_t position, PlaylistNode*) {
  if (position < shownCount_) ListView_RedrawItems(list_, position, position);
}

void PlaylistListView::SetSelected(long row, bool selected) {
  ListView_SetItemState(list_, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Row -1 applies the state change to every item.
void PlaylistListView::ClearSelection() { ListView_SetItemState(list_, -1, 0, LVIS_SELECTED); }

// The sync comes first so the row index is valid in the control; the row is then selected,
// focused, scrolled into view and remembered as the lone selection.
void PlaylistListView::SelectOnly(size_t position) {
  SyncCount();
  if (position >= rows_.size()) return;
  SelectionChange change(*this);
  ClearSelection();
  long row = static_cast<long>(position);
  ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, row, FALSE);
  remembered_ = rows_[position];
}

size_t PlaylistListView::SelectedCount() {
  SyncCount();
  return static_cast<size_t>(SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0));
}

long PlaylistListView::FirstSelected() {
  SyncCount();
  return static_cast<long>(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
}

std::vector<size_t> PlaylistListView::SelectedRows() {
  SyncCount();
  std::vector<size_t> rows;
  // Walking from -1 with LVNI_SELECTED yields rows in ascending order and ends when -1 comes back.
  for (long row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) {
    rows.push_back(static_cast<size_t>(row));
  }
  return rows;
}

std::vector<PlaylistNode*> PlaylistListView::SelectedNodes() {
  std::vector<PlaylistNode*> nodes;
  for (size_t row : SelectedRows()) {
    // Rows the control reports beyond rows_ are skipped.
    if (row < rows_.size()) nodes.push_back(rows_[row]);
  }
  return nodes;
}

PlaylistNode* PlaylistListView::NodeOfRow(long row) const {
  return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[row] : nullptr;
}

long PlaylistListView::RowOf(const PlaylistNode* node) const {
  if (node == nullptr) return -1;
  // A linear search over rows_, returning the first match.
  auto found = std::find(rows_.begin(), rows_.end(), node);
  return found == rows_.end() ? -1 : static_cast<long>(found - rows_.begin());
}

// Selection is kept by node rather than by row: the selected nodes are taken before rows_ is
// rebuilt in the playlist's new order, then reselected at their new rows.
void PlaylistListView::RowsReordered() {
  std::vector<PlaylistNode*> selected = SelectedNodes();
  rows_.clear();
  for (PlaylistNode* node = playlist_.Head(); node != nullptr; node = node->Next) {
    rows_.push_back(node);
  }
  redrawAll_ = true;
  SyncCount();
  SelectionChange change(*this);
  // When as many nodes were selected as there are rows, as in a fully selected list, the control's
  // selection is left as it is.
  if (selected.size() != rows_.size()) {
    RedrawPause pause(list_);
    ClearSelection();
    std::unordered_set<PlaylistNode*> wanted(selected.begin(), selected.end());
    // Each placed node leaves the set, so the scan stops once every selected node has its row
    // again.
    for (size_t row = 0; row < rows_.size() && !wanted.empty(); ++row) {
      if (wanted.erase(rows_[row]) > 0) SetSelected(static_cast<long>(row), true);
    }
  }
  long first = FirstSelected();
  if (first >= 0) ListView_EnsureVisible(list_, first, FALSE);
}

// The remembered node is dropped because no row holds it any more.
void PlaylistListView::RowsCleared() {
  rows_.clear();
  remembered_ = nullptr;
  redrawAll_ = true;
  SyncCount();
}

void PlaylistListView::ApplyEnablingRules() {
  if (applyRules_) applyRules_();
}

// One call with row -1 selects every item; the pause and the scope turn its per-item notifications
// into one repaint and one rules update.
void PlaylistListView::SelectAll() {
  SyncCount();
  SelectionChange change(*this);
  RedrawPause pause(list_);
  ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void PlaylistListView::InvertSelection() {
  SyncCount();
  {
    SelectionChange change(*this);
    RedrawPause pause(list_);
    // Every row at once, then the ones that were selected off again: one
    // call per selected row rather than one per row.
    std::vector<size_t> selected = SelectedRows();
    ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
    for (size_t row : selected) SetSelected(static_cast<long>(row), false);
  }
  // Runs after the scope closed. Example: inverting a fully selected list leaves nothing selected,
  // so the remembered node's row is selected again.
  KeepOrRestoreLoneSelection();
}

// A selected row makes its node the remembered one; with none selected, the remembered node's row,
// if it still has one, is selected alone.
void PlaylistListView::KeepOrRestoreLoneSelection() {
  long first = FirstSelected();
  if (first >= 0) {
    remembered_ = rows_[first];
    return;
  }
  long row = RowOf(remembered_);
  if (row >= 0) SelectOnly(static_cast<size_t>(row));
}

void PlaylistListView::SelectRowAt(POINT client) {
  if (SelectedCount() >= 2) return;
  long top = static_cast<long>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
  long page = static_cast<long>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  // Only visible rows are tested, from the top index to one past the page for a partly shown last
  // row, clamped to the row count. Example: top 10, 20 per page, 25 rows tests rows 10 to 24.
  long end = std::min<long>(top + page + 1, static_cast<long>(rows_.size()));
  for (long row = std::max(top, 0L); row < end; ++row) {
    RECT bounds{};
    if (ListView_GetItemRect(list_, row, &bounds, LVIR_BOUNDS) && PtInRect(&bounds, client)) {
      SelectOnly(static_cast<size_t>(row));
      return;
    }
  }
  KeepOrRestoreLoneSelection();
}

void PlaylistListView::Follow(PlaylistNode* node) {
  if (SelectedCount() > 1) return;
  long row = RowOf(node);
  if (row >= 0) {
    SelectOnly(static_cast<size_t>(row));
  } else {
    // A node without a row clears the selection inside a scope, so the rules see zero rows
    // selected.
    SelectionChange change(*this);
    ClearSelection();
  }
}

long PlaylistListView::FindRow(UINT flags, const char* text, LPARAM node, long start) const {
  // The control looks a row up by its item data, which here is the node address.
  if ((flags & LVFI_PARAM) != 0) return RowOf(reinterpret_cast<const PlaylistNode*>(node));
  // Only string searches are served; a request without LVFI_STRING or LVFI_PARTIAL, or without
  // text, finds nothing.
  if ((flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || text == nullptr) return -1;
  // Typing searches on from the top, as in a list that keeps its own items.
  TitleQuery query{text, (flags & LVFI_PARTIAL) != 0, (flags & (LVFI_WRAP | LVFI_PARTIAL)) != 0};
  // A negative start counts as row 0. Each title is read up to its first NUL but never past the
  // field's size, so a title filling the whole field still gives a bounded view.
  return FindTitle(rows_.size(), static_cast<size_t>(std::max(start, 0L)), query, [this](size_t row) {
    const char* title = rows_[row]->AudioTitle;
    return std::string_view(title, strnlen(title, sizeof rows_[row]->AudioTitle));
  });
}

// Rows outside rows_ are left untouched. Text is copied truncated to the caller's buffer and
// always NUL-terminated; example: cchTextMax 4 and text "12:34" copy "12:" and the terminator.
void PlaylistListView::FillCell(NMLVDISPINFOA& info) const {
  LVITEMA& item = info.item;
  if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= rows_.size()) return;
  if ((item.mask & LVIF_PARAM) != 0) item.lParam = reinterpret_cast<LPARAM>(rows_[item.iItem]);
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  PlaylistNode* n = rows_[item.iItem];
  // Column 1's time is made ready through EnsureTime before its text is built.
  if (item.iSubItem == 1) playlist_.EnsureTime(n);
  std::string text = CellText(playlist::FieldsOf(n), item.iSubItem);
  size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
  std::memcpy(item.pszText, text.data(), length);
  item.pszText[length] = '\0';
}

}  // namespace kvl::playlist_window
