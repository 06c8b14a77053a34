// The common dialogs of the playlist commands: open several files, save
// one, and choose a directory with a "Recurse subdirectories" box.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"

namespace kvl::commands {

// Dialog filters are pairs of zero-terminated texts ended by an empty text.
inline constexpr size_t kFilterCapacity = 30000;

enum class FilterOrder { kAudioFirst, kResourceFirst };

// "All Files (*.*)", "*.*", then the filters of the plug-ins in list order,
// audio or resource plug-ins first; a filter that no longer fits in the
// buffer and those after it are left out.
std::string PluginFilter(const host::PluginManager& plugins, FilterOrder order);

// The filter for saving an item raw: its audio plug-in's pairs (when it
// has a plug-in) followed by "All Files (*.*)", "*.*".
std::string SaveItemFilter(const AudioFilePlugin* plugin);

// The names an open dialog returns with several files allowed: a single
// full path, or the directory followed by the names in it.
std::vector<std::string> SplitMultiSelection(const char* result);

// Open-file dialog starting in the current directory, several files
// allowed, files must exist. Empty when the user cancelled.
std::vector<std::string> ChooseFilesToOpen(HWND owner, const char* title, const std::string& filter);

// A dialog template that extends the save dialog and the hook procedure
// that runs it (the hook's WM_INITDIALOG receives the OPENFILENAMEA, whose
// lCustData is `data`).
struct SaveDialogExtension {
  HINSTANCE instance;
  const char* templateName;
  LPOFNHOOKPROC hook;
  LPARAM data;
};

// Save-file dialog starting in the current directory with overwrite
// confirmation, proposing `proposed` (shown once more with no proposal when
// the proposal is not a valid file name). A chosen name without extension
// gets `defaultExtension` (".zpl").
std::optional<std::string> ChooseFileToSave(HWND owner, const char* title, const std::string& filter,
                                            const std::string& proposed, const char* defaultExtension,
                                            const SaveDialogExtension* extension = nullptr);

// `name` with `extension` appended when it has no '.' after its last '\' or '/'.
std::string WithDefaultExtension(const std::string& name, const char* extension);

// Folder dialog (file-system folders only) titled `title`, whose title
// text is replaced by the checked box "Recurse subdirectories"; `recurse`
// receives the box's state when the dialog closes.
std::optional<std::string> ChooseDirectory(HWND owner, const char* title, bool& recurse);

// Folder dialog (file-system folders only) titled `title`, starting at
// `start`. Empty when the user cancelled.
std::optional<std::string> ChooseFolder(HWND owner, const char* title, const std::string& start);

}  // namespace kvl::commands
