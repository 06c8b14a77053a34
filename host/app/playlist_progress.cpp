#include "host/app/playlist_progress.h"

#include <memory>

#include "host/ui/progress.h"

namespace kvl::app {

namespace {

struct ShownEdit {
  bool ownProgress = false;  // clearing opened the progress window it reports into
  HWND wait = nullptr;       // the wait window of the running sort step
};

HWND EditOwner(const Program& p) { return p.playlistWindow != nullptr ? p.playlistWindow : p.playWindow; }

}  // namespace

void AddPlaylistProgress(Program& program, playlist::PlayerHooks& hooks) {
  Program* p = &program;
  auto shown = std::make_shared<ShownEdit>();
  hooks.clearingBegun = [p, shown](const std::string& line) {
    // An operation that already shows a progress window keeps it: clearing
    // then reports into it and leaves it open.
    shown->ownProgress = ui::ProgressWindow() == nullptr;
    if (shown->ownProgress) {
      ui::OpenProgress(EditOwner(*p), ui::kProgressDialog, "Playlist clearing");
      ui::EnableProgressCancel(false);
    }
    ui::SetStatus1(line.c_str());
  };
  hooks.clearingProgress = [](uint32_t freed, uint32_t total, const std::string& line) {
    ui::SetStatus2(line.c_str());
    ui::SetLowerBar(freed, total);
  };
  hooks.clearingEnded = [shown] {
    if (shown->ownProgress) ui::CloseProgress();
    shown->ownProgress = false;
  };
  hooks.sortStepBegun = [p, shown](const char* text) {
    shown->wait = ui::ShowWait(EditOwner(*p), "Sorting list", text);
  };
  hooks.sortStepEnded = [shown] {
    ui::CloseWait(shown->wait);
    shown->wait = nullptr;
  };
}

}  // namespace kvl::app
