/*
 * Implements the playlist's edits on a NodeChain of global-heap nodes. Each edit changes the
 * chain, frees or copies nodes, mirrors the change in rows_ by position and then refreshes the
 * play window through the hooks. Playback is stopped through hooks_.stop before a node it may be
 * reading is freed. Nodes appended with a deferred time stay in timePending_ until EnsureTime
 * estimates them or they are freed.
 */
#include "host/playlist/playlist.h"

#include <algorithm>
#include <cstring>

#include "host/playlist/playlist_texts.h"
#include "host/plugins/node_opening.h"
#include "host/plugins/text_fields.h"

namespace kvl::playlist {

namespace {

int AskWithMessageBox(HWND owner, const std::string& text) {
  return MessageBoxA(owner, text.c_str(), "Kavrel", MB_YESNOCANCEL | MB_ICONQUESTION);
}

// Reports one step of a sort through the hooks for as long as it runs.
class SortStep {
 public:
  // Announces the step on construction and ends it on destruction, so the end is reported on every
  // way out of the enclosing scope.
  SortStep(const PlayerHooks& hooks, const char* text) : hooks_(hooks) {
    if (hooks_.sortStepBegun) hooks_.sortStepBegun(text);
  }
  ~SortStep() {
    if (hooks_.sortStepEnded) hooks_.sortStepEnded();
  }
  SortStep(const SortStep&) = delete;
  SortStep& operator=(const SortStep&) = delete;

 private:
  const PlayerHooks& hooks_;
};

}  // namespace

SortFields FieldsOf(const PlaylistNode* n) {
  return {n->AudioTitle,   static_cast<int32_t>(n->Time), n->AudioType,
          n->ResourceName, n->ResourceType,               n->ResourceDataString,
          n->AudioDataString, n->Start,                   n->Length,
          static_cast<int32_t>(n->SortKey)};
}

Playlist::~Playlist() { FreeAll(); }

void Playlist::Refresh() {
  // Inside an open AppendBatch, a refresh the pace does not yet allow is only recorded in
  // refreshHeld_, and closing the last batch performs it.
  if (batches_ > 0 && !refreshPace_.Due()) {
    refreshHeld_ = true;
    return;
  }
  refreshHeld_ = false;
  if (hooks_.refreshDisplay) hooks_.refreshDisplay();
}

PlaylistNode* Playlist::PlayingNode() const { return hooks_.playingNode ? hooks_.playingNode() : nullptr; }

Playlist::AppendBatch::AppendBatch(Playlist& list) : list_(list) { ++list_.batches_; }

Playlist::AppendBatch::~AppendBatch() {
  // Only the outermost batch flushes, and only when a refresh was held.
  if (--list_.batches_ == 0 && list_.refreshHeld_) list_.Refresh();
}

PlaylistNode* Playlist::NodeAt(size_t position) const { return ChainAt(chain_, position); }

long Playlist::IndexOf(const PlaylistNode* node) const {
  return node == nullptr ? -1 : ChainIndexOf(chain_, node);
}

void Playlist::SetFileName(const std::string& name) {
  fileName_ = name.substr(0, MAX_PATH - 1);
}

void Playlist::EstimateTime(PlaylistNode* node) const {
  if (node->AudioPlugin != nullptr && node->AudioPlugin->GetTime != nullptr) {
    node->Time = node->AudioPlugin->GetTime(node);
  }
}

void Playlist::EnsureTime(PlaylistNode* node) {
  // erase returns 0 for a node that is not pending, so each node is estimated at most once here,
  // and a node appended with kNow is never estimated again.
  if (node == nullptr || timePending_.erase(node) == 0) return;
  if (node->Time == -1) EstimateTime(node);
}

void Playlist::EnsureAllTimes() {
  for (PlaylistNode* node = chain_.head; node != nullptr && !timePending_.empty(); node = node->Next) {
    EnsureTime(node);
  }
}

void Playlist::AppendNode(PlaylistNode* node, TimeEstimate estimate) {
  if (node == nullptr) return;
  ChainAppend(chain_, node);
  if (plugins_ != nullptr) {
    kvl::host::BindNodePlugins(*plugins_, node);
  } else {
    node->AudioPlugin = nullptr;
    node->ResourcePlugin = nullptr;
  }
  // -1 marks an unknown time, and EnsureTime estimates only nodes still at -1.
  node->Time = -1;
  if (!noTime_) {
    if (estimate == TimeEstimate::kNow) {
      EstimateTime(node);
    } else if (node->AudioPlugin != nullptr && node->AudioPlugin->GetTime != nullptr) {
      // Only nodes whose plug-in can report a time are deferred; the others keep -1 and are never
      // pending.
      timePending_.insert(node);
    }
  }
  if (rows_ != nullptr) {
    rows_->InsertRow(chain_.count - 1, node);
    if (!rows_->AnySelected()) rows_->SelectOnly(0);
  }
  Refresh();
  changed_ = true;
}

void Playlist::FreeNode(PlaylistNode* node) {
  // Drops the pointer from the pending set so that a later allocation at the same address is not
  // taken for a pending node.
  timePending_.erase(node);
  GlobalFree(node);
}

// What follows the removal of one or more rows: the row now at the
// position (or the last) selected, the play window refreshed, changed and
// fileName as the list's new length says, the enabling rules applied.
void Playlist::AfterRemoval(size_t selectPosition) {
  // For example, removing row 4 of 5 leaves 4 nodes, so row 3, the new last row, is selected.
  if (rows_ != nullptr && chain_.count > 0) {
    rows_->SelectOnly(selectPosition < chain_.count ? selectPosition : chain_.count - 1);
  }
  Refresh();
  if (chain_.count > 0) {
    changed_ = true;
  } else {
    changed_ = false;
    fileName_.clear();
  }
  if (rows_ != nullptr) rows_->ApplyEnablingRules();
}

void Playlist::RemoveAt(size_t position) {
  PlaylistNode* node = NodeAt(position);
  if (node == nullptr) return;
  // The playback thread reads the node it plays: never free it under it.
  PlaylistNode* playing = PlayingNode();
  if (playing != nullptr && playing == node && hooks_.stop) hooks_.stop();
  ChainUnlink(chain_, node);
  FreeNode(node);
  if (rows_ != nullptr) rows_->DeleteRow(position);
  AfterRemoval(position);
}

// Removes the marked nodes from the top down, as removing them one by one
// would, in one walk: the current mark moves on through ChainUnlink exactly
// as it does for single removals, and the selection ends where the last
// single removal would leave it.
void Playlist::RemoveSelected() {
  if (rows_ == nullptr) return;
  std::vector<size_t> positions = rows_->SelectedRows();
  // SelectedRows is ascending, so repeated positions are adjacent and unique drops them.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  std::vector<PlaylistNode*> marked = ChainNodesAt(chain_, positions);
  if (marked.empty()) return;
  // ChainNodesAt finds nodes for a prefix of the ascending, unique positions, so cutting positions
  // to that size keeps exactly the rows it found.
  positions.resize(marked.size());  // without those past the end
  bool stopped = false;
  for (PlaylistNode* node : marked) {
    PlaylistNode* playing = PlayingNode();
    // Stops for the playing node, or the first time the current node is removed while something
    // plays. After a stop, play restarts at the node the current mark moved to, if there is one.
    if (playing != nullptr && (node == playing || (!stopped && node == chain_.current))) {
      if (hooks_.stop) hooks_.stop();
      stopped = true;
    }
    ChainUnlink(chain_, node);
    FreeNode(node);
  }
  rows_->DeleteRows(positions);
  // For example, removing rows 2, 5 and 9 selects 9 - 2 = 7, the row that was 10 before the
  // removal.
  AfterRemoval(positions.back() - (positions.size() - 1));
  if (stopped && chain_.current != nullptr && hooks_.play) hooks_.play(chain_.current);
}

void Playlist::MoveUp(size_t position) {
  if (position == 0) return;
  PlaylistNode* node = NodeAt(position);
  if (node == nullptr) return;
  // Moving a node up means swapping its predecessor with it. A position above 0 with a found node
  // guarantees that the predecessor exists.
  ChainSwapWithNext(chain_, node->Prev);
  changed_ = true;
  if (rows_ != nullptr) {
    rows_->DeleteRow(position);
    rows_->InsertRow(position - 1, node);
    rows_->SelectOnly(position - 1);
  }
  Refresh();
}

void Playlist::MoveDown(size_t position) {
  PlaylistNode* node = NodeAt(position);
  if (node == nullptr || node->Next == nullptr) return;
  ChainSwapWithNext(chain_, node);
  changed_ = true;
  if (rows_ != nullptr) {
    rows_->DeleteRow(position);
    rows_->InsertRow(position + 1, node);
    rows_->SelectOnly(position + 1);
  }
  Refresh();
}

void Playlist::DuplicateAt(size_t position) {
  PlaylistNode* source = NodeAt(position);
  if (source == nullptr) return;
  auto* copy = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  if (copy == nullptr) return;
  EnsureTime(source);  // the copy carries the time
  // The copy takes every field, including Prev and Next, which ChainInsertBefore then overwrites.
  std::memcpy(copy, source, sizeof(PlaylistNode));
  ChainInsertBefore(chain_, copy, source);
  // The copy now holds the source's position, so the current mark moves to it and stays on the
  // same row.
  if (chain_.current == source) chain_.current = copy;
  changed_ = true;
  if (rows_ != nullptr) {
    rows_->InsertRow(position, copy);
    rows_->SelectOnly(position);
  }
  Refresh();
}

void Playlist::ClearPlaylist() {
  if (hooks_.stop) hooks_.stop();
  if (chain_.count == 0) return;
  if (hooks_.clearingBegun) hooks_.clearingBegun(ClearingLine(fileName_));
  uint32_t total = chain_.count;
  uint32_t freed = 0;
  kvl::host::Pace pace;
  PlaylistNode* node = chain_.head;
  while (node != nullptr) {
    PlaylistNode* next = node->Next;
    // Each freed node was the top row, so row 0 is deleted every time.
    if (rows_ != nullptr) rows_->DeleteRow(0);
    GlobalFree(node);
    ++freed;
    // Progress is reported when the pace allows and always after the last node, so a one-node list
    // reports 0 remaining exactly once.
    if (pace.Due() || freed == total) {
      if (hooks_.clearingProgress) hooks_.clearingProgress(freed, total, NodesRemainedLine(total - freed));
    }
    node = next;
  }
  timePending_.clear();
  if (hooks_.clearingEnded) hooks_.clearingEnded();
  // Nodes were freed without unlinking, so the chain is reset as a whole only after the walk.
  chain_ = {};
  changed_ = false;
  fileName_.clear();
  if (rows_ != nullptr) {
    rows_->RowsCleared();
    rows_->ApplyEnablingRules();
  }
  Refresh();
}

void Playlist::SortPlaylist(int command) {
  if (!IsSortCommand(command) || chain_.count == 0) return;
  std::vector<PlaylistNode*> nodes = ChainNodes(chain_);
  if (WritesSortKeys(command)) {
    SortStep step(hooks_, "Walking the playlist items. Please wait...");
    RandomKeys random(GetTickCount());
    for (size_t i = 0; i < nodes.size(); ++i) {
      // Reverse gives node i the key i, and the comparator orders keys descending, so the last
      // node comes first.
      nodes[i]->SortKey = command == kReverseList ? static_cast<LONG>(i) : random.Next();
    }
  }
  SortStep step(hooks_, "Sorting the playlist. Please wait...");
  // Deferred times are estimated first; otherwise pending nodes would sort as -1.
  if (command == kSortByTime) EnsureAllTimes();
  SortByCommand(nodes, command, [](const PlaylistNode* n) { return FieldsOf(n); });
  ChainRelink(chain_, nodes);
  changed_ = true;
  if (rows_ != nullptr) rows_->RowsReordered();
}

void Playlist::RenameNode(size_t position, const char* title) {
  PlaylistNode* node = NodeAt(position);
  if (node == nullptr || title == nullptr) return;
  kvl::host::CopyToField(node->AudioTitle, title);
  changed_ = true;
  if (rows_ != nullptr) rows_->UpdateRow(position, node);
  Refresh();
}

void Playlist::NodeTimeChanged(PlaylistNode* node) {
  long position = IndexOf(node);
  if (position >= 0 && rows_ != nullptr) rows_->UpdateRow(static_cast<size_t>(position), node);
}

int Playlist::AskSaveChanges(HWND owner) {
  if (!changed_ || chain_.count == 0) return kSaveIgnore;
  std::string text = SaveChangesQuestion(fileName_);
  return ask_ ? ask_(owner, text) : AskWithMessageBox(owner, text);
}

void Playlist::FreeAll() {
  PlaylistNode* node = chain_.head;
  while (node != nullptr) {
    PlaylistNode* next = node->Next;
    GlobalFree(node);
    node = next;
  }
  chain_ = {};
  timePending_.clear();
}

}  // namespace kvl::playlist
