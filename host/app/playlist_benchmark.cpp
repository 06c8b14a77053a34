/*
 * Runs the playlist benchmark inside the live program. FindPlaylistBenchmark picks the switch and
 * its two paths out of the arguments. RunPlaylistBenchmark then pushes a set series of loads,
 * window toggles, commands, scrolls and selections through the program and times each one with
 * Steps. Steps runs a step, then drains the message queue and repaints the playlist window before
 * it stops the clock, so each time includes the painting the step caused. The collected lines go
 * to the report file, and an exit command lets the program end through its normal close.
 */
#include "host/app/playlist_benchmark.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "host/commands/playlist_files.h"
#include "host/commands/program_context.h"
#include "host/playlist_window/playlist_window.h"
#include "host/playlist_window/playlist_window_resources.h"
#include "host/ui/progress.h"

namespace kvl::app {

namespace {

constexpr char kSwitch[] = "--playlist-benchmark";
constexpr int kPagesScrolled = 100;

// Turns a span of performance-counter ticks into milliseconds; for example, 30000 ticks at a
// frequency of 10,000,000 gives 3.0 ms.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class Steps {
 public:
  Steps(app::Program& program, app::ProgramSession& session) : p_(program), session_(session) {}

  // Everything queued is handled and every window painted.
  void Settle() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A WM_QUIT taken off the queue is posted again so the session's own message loop still sees
      // it and ends, and the drain stops there.
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      session_.Dispatch(msg);
    }
    if (p_.playlistWindow != nullptr) {
      RedrawWindow(p_.playlistWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }

  // The time covers the step and the Settle after it; each step adds one "name<TAB>milliseconds"
  // line with one decimal, such as "reverse\t12.3".
  void Time(const char* name, const std::function<void()>& step) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    step();
    Settle();
    QueryPerformanceCounter(&to);
    char line[128];
    std::snprintf(line, sizeof line, "%s\t%.1f\n", name, Milliseconds(from, to));
    report_ += line;
  }

  // SendMessageA returns only after the window has handled the command, so its work falls inside
  // the timed span.
  void Command(int id) { SendMessageA(p_.playlistWindow, WM_COMMAND, id, 0); }
  HWND List() const { return GetDlgItem(p_.playlistWindow, IDC_PLAYLIST); }
  const std::string& Report() const { return report_; }

 private:
  app::Program& p_;
  app::ProgramSession& session_;
  std::string report_;
};

// A scattered selection, as the user makes it with Ctrl+click.
void SelectEveryTenthRow(HWND list) {
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  int rows = ListView_GetItemCount(list);
  for (int row = 0; row < rows; row += 10) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

}  // namespace

std::optional<PlaylistBenchmark> FindPlaylistBenchmark(const std::vector<std::string>& args) {
  // The bound i + 2 < size makes sure both paths follow the switch; with {"--playlist-benchmark",
  // "a.zpl"} the loop never runs and nothing is returned.
  for (size_t i = 0; i + 2 < args.size(); ++i) {
    if (args[i] == kSwitch) return PlaylistBenchmark{args[i + 1], args[i + 2]};
  }
  return std::nullopt;
}

bool RunPlaylistBenchmark(app::Program& p, app::ProgramSession& session,
                          const PlaylistBenchmark& benchmark) {
  Steps steps(p, session);
  // Handles the messages left over from start-up first, so the first timed step does not count
  // them.
  steps.Settle();
  std::vector<std::string> list{benchmark.list};
  auto load = [&] { commands::LoadPlaylists(commands::ProgramContext(p), p.playWindow, list); };
  steps.Time("load, window closed", load);
  steps.Time("clear, window closed", [&] { p.playlist.ClearPlaylist(); });
  steps.Time("open window, empty list", [&] { playlist_window::TogglePlaylistWindow(p); });
  steps.Time("load, window open (load to shown)", load);
  steps.Time("close window", [&] { playlist_window::TogglePlaylistWindow(p); });
  steps.Time("open window over the list", [&] { playlist_window::TogglePlaylistWindow(p); });
  steps.Time("Wait window shown and closed (peer)", [&] {
    ui::CloseWait(ui::ShowWait(p.playlistWindow, "Sorting list", "Sorting the playlist. Please wait..."));
  });
  steps.Time("sort by title", [&] { steps.Command(CMD_SORT_BY_TITLE); });
  steps.Time("sort by resource name", [&] { steps.Command(CMD_SORT_BY_RESOURCE_NAME); });
  steps.Time("sort by time", [&] { steps.Command(CMD_SORT_BY_TIME); });
  steps.Time("reverse", [&] { steps.Command(CMD_REVERSE_LIST); });
  steps.Time("randomize", [&] { steps.Command(CMD_RANDOMIZE_LIST); });
  steps.Time("scroll 100 pages down, painted each", [&] {
    for (int i = 0; i < kPagesScrolled; ++i) {
      SendMessageA(steps.List(), WM_VSCROLL, SB_PAGEDOWN, 0);
      UpdateWindow(steps.List());
    }
  });
  steps.Time("jump to the last row", [&] {
    ListView_EnsureVisible(steps.List(), static_cast<int>(p.playlist.Count()) - 1, FALSE);
  });
  steps.Time("select all", [&] { steps.Command(CMD_SELECT_ALL); });
  steps.Time("invert selection", [&] { steps.Command(CMD_INVERT_SELECTION); });
  steps.Time("invert a lone selection", [&] { steps.Command(CMD_INVERT_SELECTION); });
  steps.Time("remove all rows but one", [&] { steps.Command(CMD_REMOVE); });
  steps.Time("load again, window open", load);
  // The selection is made outside Time, so only the removal is measured.
  SelectEveryTenthRow(steps.List());
  steps.Time("remove every 10th row", [&] { steps.Command(CMD_REMOVE); });
  steps.Time("clear, window open", [&] { p.playlist.ClearPlaylist(); });
  if (p.playlistWindow != nullptr) playlist_window::TogglePlaylistWindow(p);
  FILE* out = std::fopen(benchmark.report.c_str(), "w");
  // Gives true only when the file opened, the text was written and fclose succeeded; the file is
  // still closed when fputs fails.
  bool written = out != nullptr && std::fputs(steps.Report().c_str(), out) >= 0;
  if (out != nullptr) written = std::fclose(out) == 0 && written;
  // The exit command is posted, not sent, so it runs from the message loop that Run enters after
  // this function returns.
  PostMessageA(p.playWindow, WM_COMMAND, CMD_EXIT, 0);
  return written;
}

}  // namespace kvl::app
