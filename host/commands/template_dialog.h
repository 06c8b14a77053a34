// The file-name template dialog ("FileNameTemplateDialog") of multi-file
// saving and converting: directory, file title and extension of the
// working template and, when converting, the wave format.
#pragma once

#include <windows.h>

#include <string>

#include "host/player/program_settings.h"

namespace kvl::commands {

struct TemplateDialogRequest {
  bool converting = false;
  player::SaveTemplate* working = nullptr;  // shown, and replaced on OK
  player::SaveTemplate defaults;            // loaded by "De&faults"
  std::string programDir;                   // where "&Browse..." starts
  HINSTANCE resources = nullptr;            // the module holding the template
};

// Modal, centred on its owner; true on OK.
bool ShowTemplateDialog(HWND owner, TemplateDialogRequest& request);

// "Current template:": directory + title + "0000" (unless the title is
// "<AFTitle>") + extension.
std::string TemplatePreview(const std::string& dir, const std::string& title, const std::string& ext);

}  // namespace kvl::commands
