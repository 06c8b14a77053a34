// The test build's switch "--playlist-benchmark LIST.zpl REPORT.txt": once
// the start-up sequence is done, the program loads LIST.zpl with the
// playlist window closed and then open, sorts, scrolls, selects and clears
// it in the window, writes each step's wall time to REPORT.txt ("step<TAB>
// milliseconds" lines) and ends through its normal close.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/app/program_session.h"

namespace kvl::app {

struct PlaylistBenchmark {
  std::string list;
  std::string report;
};

// The switch among the program's arguments (without the program name);
// nothing when it is absent or lacks its two paths.
std::optional<PlaylistBenchmark> FindPlaylistBenchmark(const std::vector<std::string>& args);

// Runs the steps in the program's message loop; returns false when the
// report cannot be written.
bool RunPlaylistBenchmark(app::Program& program, app::ProgramSession& session,
                          const PlaylistBenchmark& benchmark);

}  // namespace kvl::app
