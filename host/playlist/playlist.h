// The program's playlist: a doubly linked list of PlaylistNode records
// (global heap, owned by the list), the current node, the playlist file
// name and the changed flag, with every operation that edits it.
//
// The list knows neither the player nor any window: the program installs
// PlayerHooks (the list stops playback before it frees the playing or
// current node or clears the list, and reports its long edits there), and
// the playlist window attaches a PlaylistRows to mirror the list row by
// row. Both are optional.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/playlist/node_chain.h"
#include "host/playlist/sort_order.h"
#include "host/plugins/plugin_manager.h"
#include "host/plugins/progress_pace.h"
#include "plugin/kvl_plugin.h"

namespace kvl::playlist {

// What the player engine lends the list. Unset hooks do nothing.
struct PlayerHooks {
  std::function<void()> stop;                   // Stop(); safe when nothing plays
  std::function<PlaylistNode*()> playingNode;   // node whose stream is open, null when stopped
  std::function<void(PlaylistNode*)> play;      // Play(node)
  std::function<void()> refreshDisplay;         // the play window's display
  // Clearing, as the program shows it: begun with its first line ("Clearing
  // <name>"), then the nodes still to free (after the first node, at most
  // every 100 ms, and after the last), ended. Only a list with nodes is
  // cleared this way.
  std::function<void(const std::string& line)> clearingBegun;
  std::function<void(uint32_t freed, uint32_t total, const std::string& line)> clearingProgress;
  std::function<void()> clearingEnded;
  // One step of a sort, shown while it runs: begun with its text, ended.
  std::function<void(const char* text)> sortStepBegun;
  std::function<void()> sortStepEnded;
};

// The playlist window's side: row i shows the node at position i. The list
// calls these after each change; nothing happens while none is attached.
class PlaylistRows {
 public:
  virtual ~PlaylistRows() = default;
  virtual HWND Window() = 0;  // the window that shows the rows
  virtual void InsertRow(size_t position, PlaylistNode* node) = 0;
  virtual void DeleteRow(size_t position) = 0;
  // Deletes the rows at these positions (ascending, counted before any is
  // deleted) in one pass.
  virtual void DeleteRows(const std::vector<size_t>& positions) = 0;
  virtual void UpdateRow(size_t position, PlaylistNode* node) = 0;  // texts changed
  // Select exactly this row (scroll it into view, remember its node).
  virtual void SelectOnly(size_t position) = 0;
  virtual bool AnySelected() = 0;
  virtual std::vector<size_t> SelectedRows() = 0;  // ascending
  // The rows were sorted: show the new order, keep the selected nodes
  // selected and scroll the first selected row into view.
  virtual void RowsReordered() = 0;
  // The list was emptied: forget the remembered node and redraw.
  virtual void RowsCleared() = 0;
  virtual void ApplyEnablingRules() = 0;
};

// When AppendNode asks the audio plug-in for a node's playing time.
enum class TimeEstimate {
  kNow,        // at once (files just probed: the plug-in has read them anyway)
  kWhenShown,  // when the time is first needed: its row is drawn, it becomes
               // the play window's node, the list is sorted by time or the
               // node is duplicated (nodes of a playlist file, whose lines
               // carry no time: estimating 100000 of them would take minutes)
};

// The answers of AskSaveChanges (message box results).
enum SaveAnswer : int { kSaveYes = IDYES, kSaveNo = IDNO, kSaveCancel = IDCANCEL, kSaveIgnore = IDIGNORE };

class Playlist {
 public:
  Playlist() = default;
  ~Playlist();  // frees the nodes without any window or hook
  Playlist(const Playlist&) = delete;
  Playlist& operator=(const Playlist&) = delete;

  // --- wiring ---
  void SetPlugins(const kvl::host::PluginManager* plugins) { plugins_ = plugins; }
  void SetNoTime(bool on) { noTime_ = on; }
  bool NoTime() const { return noTime_; }
  void SetPlayerHooks(PlayerHooks hooks) { hooks_ = std::move(hooks); }
  void AttachRows(PlaylistRows* rows) { rows_ = rows; }  // null detaches
  PlaylistRows* Rows() const { return rows_; }
  // The question box of AskSaveChanges (tests replace it); default a
  // Yes/No/Cancel message box captioned "Kavrel".
  using AskFunction = std::function<int(HWND owner, const std::string& text)>;
  void SetAskFunction(AskFunction ask) { ask_ = std::move(ask); }

  // --- reading ---
  PlaylistNode* Head() const { return chain_.head; }
  PlaylistNode* Tail() const { return chain_.tail; }
  uint32_t Count() const { return chain_.count; }
  bool Empty() const { return chain_.count == 0; }
  PlaylistNode* Current() const { return chain_.current; }
  void SetCurrent(PlaylistNode* node) { chain_.current = node; }
  PlaylistNode* NodeAt(size_t position) const;  // null past the end
  long IndexOf(const PlaylistNode* node) const;  // -1 when not in the list
  const std::string& FileName() const { return fileName_; }
  bool Changed() const { return changed_; }

  // --- what the playlist file code sets ---
  void SetFileName(const std::string& name);  // cut to 259 bytes
  void SetChanged(bool changed) { changed_ = changed; }

  // --- edits ---
  // Takes ownership: links at the end, binds both plug-ins by type name,
  // estimates the time unless NoTime, adds a row. A null node is ignored.
  void AppendNode(PlaylistNode* node, TimeEstimate estimate = TimeEstimate::kNow);
  // While a batch is open, appending refreshes the play window at most
  // every 100 ms instead of for every node; closing it refreshes once.
  class AppendBatch;
  // Edits by position (row i = node i); positions past the end do nothing.
  void RemoveAt(size_t position);
  void RemoveSelected();  // the attached rows' selection; nothing without rows
  void MoveUp(size_t position);
  void MoveDown(size_t position);
  void DuplicateAt(size_t position);
  // Stops playback, then frees every node, reporting through the clearing
  // hooks; empty, unnamed and unchanged afterwards.
  void ClearPlaylist();
  // One of the sort commands 40004-40015; other numbers do nothing.
  void SortPlaylist(int command);
  // New title typed by the user (cut to the field).
  void RenameNode(size_t position, const char* title);
  // A node's Time became known: rewrite its row.
  void NodeTimeChanged(PlaylistNode* node);
  // Estimates the time of a node appended with TimeEstimate::kWhenShown
  // that has not been estimated yet; nothing for any other node.
  void EnsureTime(PlaylistNode* node);
  bool TimePending(const PlaylistNode* node) const { return timePending_.count(node) > 0; }

  // Ignore when unchanged or empty; otherwise the user's answer to
  // "<name> has changed.\nWould you like to save it?".
  int AskSaveChanges(HWND owner);

 private:
  void Refresh();
  PlaylistNode* PlayingNode() const;
  void EstimateTime(PlaylistNode* node) const;
  void EnsureAllTimes();
  void FreeNode(PlaylistNode* node);
  void AfterRemoval(size_t selectPosition);
  void FreeAll();

  NodeChain<PlaylistNode> chain_;
  std::string fileName_;
  bool changed_ = false;
  bool noTime_ = false;
  const kvl::host::PluginManager* plugins_ = nullptr;
  PlayerHooks hooks_;
  PlaylistRows* rows_ = nullptr;
  AskFunction ask_;
  std::unordered_set<const PlaylistNode*> timePending_;
  int batches_ = 0;
  bool refreshHeld_ = false;
  kvl::host::Pace refreshPace_;
};

class Playlist::AppendBatch {
 public:
  explicit AppendBatch(Playlist& list);
  ~AppendBatch();
  AppendBatch(const AppendBatch&) = delete;
  AppendBatch& operator=(const AppendBatch&) = delete;

 private:
  Playlist& list_;
};

// A node's fields as the sorts (and the playlist window's rows) see them.
SortFields FieldsOf(const PlaylistNode* node);

}  // namespace kvl::playlist
