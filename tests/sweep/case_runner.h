// One sweep case: a file run through every loaded plug-in the ways the
// program uses them: offered to the resource plug-ins and every member to
// every audio plug-in's ProbeFile (adding files), scanned by the host's
// scanner (ProbeAt), its members listed and read by every resource plug-in,
// opened directly by every audio plug-in, and each item found timed,
// decoded to its end, sought where the plug-in can, and shown in its
// InfoBox.
#pragma once

#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "tests/sweep/dialog_capture.h"
#include "tests/sweep/info_box_reader.h"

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

  void Run(const std::string& path, CaseResult& result);

 private:
  void ListMembers(ResourceFilePlugin* resource, const std::string& path, CaseResult& result);
  void ReadMember(ResourceFilePlugin* resource, const std::string& path, const char* name, CaseResult& result);
  void OpenDirectly(AudioFilePlugin* audio, const std::string& path, CaseResult& result);
  bool Decode(PlaylistNode* node, CaseResult& result);
  void ShowInfoBox(PlaylistNode* node, bool opened, CaseResult& result);
  void TakeOtherDialogs(CaseResult& result);

  const host::PluginManager& plugins_;
  DialogCapture& dialogs_;
  InfoBoxReader infoBoxes_;
  ResourceFilePlugin* plain_ = nullptr;
};

}  // namespace kvl::sweep
