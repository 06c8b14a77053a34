// One sweep case: a file run through every loaded plug-in the ways the
// program uses them: offered to every resource plug-in, which lists its
// members, and every member to every audio plug-in's ProbeFile (adding
// files); scanned by the host's scanner, which reads every member whole
// and calls ProbeAt at each ID string; and each item found, and each item
// the unchanged seed gave (as a playlist keeps it while the file changes),
// timed, decoded to its end, sought where the plug-in can, and described
// by its InfoBox.
#pragma once

#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "tests/sweep/dialog_capture.h"
#include "plugins/audio/frame/tests/info_box_reader.h"

namespace kvl::sweep {

struct CaseResult {
  unsigned items = 0;    // found by probing or scanning
  unsigned opened = 0;   // Open calls that succeeded
  unsigned decoded = 0;  // streams that delivered PCM
  unsigned infoBoxes = 0;  // InfoBox texts read (fields or warnings)
  std::vector<std::string> faults;
  std::vector<std::string> otherDialogs;  // dialogs outside InfoBox
};

class CaseRunner {
 public:
  CaseRunner(const host::PluginManager& plugins, DialogCapture& dialogs);

  // `stored` are items found in the unchanged seed; the items found here
  // are added to `found` when it is given.
  void Run(const std::string& path, const std::vector<PlaylistNode>& stored, CaseResult& result,
           std::vector<PlaylistNode>* found = nullptr);

 private:
  void RunItem(PlaylistNode* node, CaseResult& result);
  bool Decode(PlaylistNode* node, CaseResult& result);
  void ShowInfoBox(PlaylistNode* node, bool opened, CaseResult& result);
  void TakeOtherDialogs(CaseResult& result);

  const host::PluginManager& plugins_;
  DialogCapture& dialogs_;
  test::InfoBoxReader infoBoxes_;
};

}  // namespace kvl::sweep
