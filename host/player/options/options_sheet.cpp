/*
 * Builds the five option pages, hands their records to a modal property sheet and returns the
 * sheet's result once it closes.
 */
#include "host/player/options/options_sheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <iterator>

#include "host/player/options/playback_page.h"
#include "host/player/options/playlist_page.h"
#include "host/player/options/plugin_page.h"
#include "host/player/options/saving_page.h"

namespace kvl::player::options {

INT_PTR OpenOptions(app::Program& program, HWND owner) {
  // The page objects live in this stack frame for the whole modal PropertySheetA call, so the
  // pointers in their records stay valid.
  PlaybackPage playback(program, 0);
  PlaylistPage playlist(program, 1);
  SavingPage saving(program, 2);
  PluginPage audio(program, 3, PluginKind::Audio);
  // Both plug-in pages share one dialog template and differ only in the plug-in kind.
  PluginPage resource(program, 4, PluginKind::Resource);
  HINSTANCE instance = program.instance;
  PROPSHEETPAGEA pages[] = {
      playback.Record(instance, "PlaybackOptionsPage", "Playback"),
      playlist.Record(instance, "PlaylistOptionsPage", "Playlist"),
      saving.Record(instance, "SavingOptionsPage", "Saving"),
      audio.Record(instance, "ARFPluginsOptionsPage", "AF Plug-Ins"),
      resource.Record(instance, "ARFPluginsOptionsPage", "RF Plug-Ins"),
  };
  int& start = OptionsStartPage();
  // A start index outside the five pages falls back to the first page.
  if (start < 0 || start >= static_cast<int>(std::size(pages))) start = 0;

  PROPSHEETHEADERA header{};
  header.dwSize = sizeof(header);
  // PSH_PROPSHEETPAGE makes ppsp an array of page records rather than page handles.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP;
  header.hwndParent = owner;
  header.hInstance = instance;
  header.pszCaption = "KVL Options";
  header.nPages = static_cast<UINT>(std::size(pages));
  header.nStartPage = static_cast<UINT>(start);
  header.ppsp = pages;
  return PropertySheetA(&header);
}

}  // namespace kvl::player::options
