// "Save File(s)" and "Convert File(s)" of the playlist window: the selected
// items written raw or as WAVE files, one row with a save dialog, several
// rows with names from the file-name template, under a progress window.
#pragma once

#include <windows.h>

#include <vector>

#include "host/app/program.h"
#include "host/commands/output_names.h"

namespace kvl::commands {

struct SavingContext {
  NamingContext naming;
};

// The context as the program stands now: MultiSaveFileName, the default and
// working templates, the program's directory and its dialog templates.
SavingContext ProgramSavingContext(app::Program& program);

// `nodes` are the selected rows in playlist order; nothing happens when
// there are none.
void SaveFiles(const SavingContext& context, HWND owner, const std::vector<PlaylistNode*>& nodes);
void ConvertFiles(const SavingContext& context, HWND owner, const std::vector<PlaylistNode*>& nodes);

}  // namespace kvl::commands
