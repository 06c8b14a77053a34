// The playlist window's list (control 1000): a virtual report list whose
// row i shows the playlist's node i. The rows are mirrored in a deque of
// node addresses (each row's item data), so a row's texts are found
// directly however long the list is; the list view keeps only the count
// and the selection. It is the playlist's PlaylistRows while the window
// exists.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <functional>
#include <vector>

#include "host/playlist/playlist.h"

namespace kvl::playlist_window {

// Posted to the owner window to bring the list view's row count up to date.
inline constexpr UINT kSyncRowsMessage = WM_APP + 16;

class PlaylistListView : public playlist::PlaylistRows {
 public:
  PlaylistListView(HWND owner, HWND list, playlist::Playlist& playlist,
                   std::function<void()> applyRules);

  // Columns, then one row per node; the current node's row selected,
  // focused and remembered, else row 0.
  void Fill();

  // --- PlaylistRows ---
  HWND Window() override { return owner_; }
  void InsertRow(size_t position, PlaylistNode* node) override;
  void DeleteRow(size_t position) override;
  void DeleteRows(const std::vector<size_t>& positions) override;
  void UpdateRow(size_t position, PlaylistNode* node) override;
  void SelectOnly(size_t position) override;
  // Rows appended at the end are never selected, so the list view's count
  // need not be brought up to date first.
  bool AnySelected() override { return SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 0; }
  std::vector<size_t> SelectedRows() override;
  void RowsReordered() override;
  void RowsCleared() override;
  void ApplyEnablingRules() override;

  HWND Handle() const { return list_; }
  size_t SelectedCount();
  long FirstSelected();  // -1 when none
  PlaylistNode* NodeOfRow(long row) const;
  long RowOf(const PlaylistNode* node) const;  // -1 when it has no row
  std::vector<PlaylistNode*> SelectedNodes();

  void SelectAll();
  // Toggles every row, then keeps or restores a lone selection.
  void InvertSelection();
  // The click rule: with two or more rows selected nothing changes; a row
  // under the point (list client coordinates) is selected alone; otherwise
  // the selected row's node is remembered, or the remembered node's row is
  // selected again.
  void SelectRowAt(POINT client);
  // The no-hit branch of the click rule.
  void KeepOrRestoreLoneSelection();
  // With at most one row selected, select exactly the node's row (none
  // when it has no row).
  void Follow(PlaylistNode* node);
  void ForgetRemembered() { remembered_ = nullptr; }

  // LVN_ODFINDITEM: the row the list view looks for, by its node (LVFI_PARAM)
  // or, as the user types, by the start of its title from row `start` on,
  // going on from the top; -1 when there is none.
  long FindRow(UINT flags, const char* text, LPARAM node, long start) const;

  // LVN_GETDISPINFO: the texts of a cell. A time not yet estimated is
  // estimated when its cell is first drawn.
  void FillCell(NMLVDISPINFOA& info) const;
  // Selection changes the window makes itself notify the list's parent
  // for every row; the rules are applied once afterwards instead.
  bool ChangingSelection() const { return changing_ > 0; }
  // Brings the list view's count up to date with the rows (kSyncRowsMessage).
  void SyncCount();

 private:
  class SelectionChange;
  void FitColumnsToHeaders();
  void SetSelected(long row, bool selected);
  void ClearSelection();
  void CountChanged(bool rowsMoved);

  HWND owner_;
  HWND list_;
  playlist::Playlist& playlist_;
  std::function<void()> applyRules_;
  std::deque<PlaylistNode*> rows_;
  size_t shownCount_ = 0;
  bool syncPosted_ = false;
  bool redrawAll_ = false;
  int changing_ = 0;
  PlaylistNode* remembered_ = nullptr;
};

}  // namespace kvl::playlist_window
