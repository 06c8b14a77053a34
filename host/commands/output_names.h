// Choosing the output name (and, when converting, the wave format tag) of
// each saved or converted item: a save dialog per file, the template dialog
// once per run, or the default template without asking.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/player/program_settings.h"
#include "host/saving/output_file.h"
#include "host/saving/template_name.h"
#include "plugin/kvl_plugin.h"

namespace kvl::commands {

inline constexpr int kAskFileName = 1082;
inline constexpr int kUseTemplate = 1084;

struct NamingContext {
  int multiSaveFileName = player::kAskTemplate;
  player::SaveTemplate defaults;
  player::SaveTemplate* working = nullptr;  // the dialogs' OK changes it
  std::string programDir;
  HINSTANCE resources = nullptr;  // the dialog templates
};

struct OutputName {
  saving::OutputTarget target;  // from a template: the next free name when the name is taken meanwhile
  uint32_t tag = 1;
};

class OutputNamer {
 public:
  OutputNamer(NamingContext context, bool converting) : context_(std::move(context)), converting_(converting) {}

  // A new multi-file run: the numbering counter and the template dialog start again.
  void StartRun();

  // Nothing when no name was obtained (the dialog was cancelled; Cancel in
  // the template dialog also sets the progress window's cancel flag).
  std::optional<OutputName> Name(HWND owner, int mode, const std::string& filter, const PlaylistNode* node);

 private:
  std::optional<OutputName> Ask(HWND owner, const std::string& filter, const PlaylistNode* node);
  OutputName FromTemplate(const player::SaveTemplate& values, const std::string& filter, const PlaylistNode* node);
  std::string FreeName(const player::SaveTemplate& values, const std::string& filter, const PlaylistNode* node);

  NamingContext context_;
  bool converting_;
  saving::NameCounter counter_;
  bool templateShown_ = false;
};

// The file name proposed in the save dialog: the item's title (its resource
// file's name when the title is "<Unknown>") with the filter's extension.
std::string ProposedName(const PlaylistNode* node, const std::string& filter);

}  // namespace kvl::commands
