/*
 * Backs the two plug-in pages, one per PluginKind. kind_ chooses the captions, the plug-in list
 * and the two settings that Multiple and Directory return references to. Init builds lines_
 * through PluginLines and adds the lines to the list box in the same order, so a list index
 * selects the matching lines_ entry. The Config and About buttons call that entry's function
 * pointers with the page as owner. Apply assigns through those references.
 */
#include "host/player/options/plugin_page.h"

#include <shlobj.h>

#include "host/player/options/folder_browser.h"
#include "host/player/options/options_resources.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"

namespace kvl::player::options {

namespace {

// Captions and the folder browser's title for one kind of plug-in.
struct KindTexts {
  const char* directoryGroup;
  const char* listGroup;
  const char* browseTitle;
};

constexpr KindTexts kAudioTexts{"Audio file plug-in &directory (takes effect on startup)",
                                "Audio file &plug-ins", "Select audio file plug-in directory:"};
constexpr KindTexts kResourceTexts{"Resource file plug-in &directory (takes effect on startup)",
                                   "Resource file &plug-ins", "Select resource file plug-in directory:"};

// Any kind other than Audio gets the resource texts.
const KindTexts& TextsOf(PluginKind kind) { return kind == PluginKind::Audio ? kAudioTexts : kResourceTexts; }

}  // namespace

// Walks the kind's plug-in list from Head along Next, so lines come in load order. Each line keeps
// the plug-in's Config and About pointers, either of which may be null.
std::vector<PluginLine> PluginLines(const host::PluginManager& plugins, PluginKind kind) {
  std::vector<PluginLine> lines;
  bool audio = kind == PluginKind::Audio;
  const host::PluginList& list = audio ? plugins.AudioPlugins() : plugins.ResourcePlugins();
  // For example, an entry with description "D", version "v1" and file "X.DLL" gives the line "D v1
  // (X.DLL)".
  for (const host::PluginEntry* e = list.Head; e != nullptr; e = e->Next) {
    if (audio) {
      const AudioFilePlugin* d = e->Audio();
      lines.push_back({host::Format("%s %s (%s)", d->Description, d->VersionText, e->FileName), d->Config, d->About});
    } else {
      const ResourceFilePlugin* d = e->Resource();
      lines.push_back({host::Format("%s %s (%s)", d->Description, d->VersionText, e->FileName), d->Config, d->About});
    }
  }
  return lines;
}

// Returns a reference into program_.settings so Apply can assign the check box directly to the
// right kind's switch.
bool& PluginPage::Multiple() const {
  host::ProbeSettings& probe = program_.settings.probe;
  return kind_ == PluginKind::Audio ? probe.multipleAudioPlugins : probe.multipleResourcePlugins;
}

std::string& PluginPage::Directory() const {
  host::PluginDirectories& dirs = program_.settings.pluginDirs;
  return kind_ == PluginKind::Audio ? dirs.audio : dirs.resource;
}

void PluginPage::Init() {
  const KindTexts& texts = TextsOf(kind_);
  SetText(IDC_OPT_DIR_GROUP, texts.directoryGroup);
  SetText(IDC_OPT_LIST_GROUP, texts.listGroup);
  // lines_ is rebuilt before the list box is filled; Selected depends on the two having the same
  // order and length.
  lines_ = PluginLines(program_.plugins, kind_);
  HWND list = Item(IDC_OPT_PLUGIN_LIST);
  for (const PluginLine& line : lines_) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text.c_str()));
  }
  Check(IDC_OPT_MULTIPLE, Multiple());
  // A trailing backslash is added so the directory shows the same way Apply stores it.
  SetText(IDC_OPT_PLUGIN_DIR, host::WithTrailingBackslash(Directory()));
  EnableButtons();
}

const PluginLine* PluginPage::Selected() const {
  LRESULT selected = SendMessageA(Item(IDC_OPT_PLUGIN_LIST), LB_GETCURSEL, 0, 0);
  // LB_ERR means no line is selected. The size check keeps an index outside lines_ from being
  // used.
  if (selected == LB_ERR || static_cast<size_t>(selected) >= lines_.size()) return nullptr;
  return &lines_[static_cast<size_t>(selected)];
}

void PluginPage::EnableButtons() {
  const PluginLine* line = Selected();
  // Each button is enabled only when a line is selected and that plug-in supplies the matching
  // function.
  Enable(IDC_OPT_CONFIGURE, line != nullptr && line->config != nullptr);
  Enable(IDC_OPT_ABOUT, line != nullptr && line->about != nullptr);
}

void PluginPage::Command(int id, int code) {
  const PluginLine* line = Selected();
  switch (id) {
    case IDC_OPT_PLUGIN_LIST:
      if (code == LBN_SELCHANGE) EnableButtons();
      break;
    case IDC_OPT_CONFIGURE:
      // The owner is the page, so the plug-in's dialog is modal over the sheet.
      if (code == BN_CLICKED && line != nullptr && line->config != nullptr) line->config(page_);
      break;
    case IDC_OPT_ABOUT:
      if (code == BN_CLICKED && line != nullptr && line->about != nullptr) line->about(page_);
      break;
    case IDC_OPT_PLUGIN_DIR:
      if (code == BN_CLICKED) ChooseDirectory();
      break;
    default: break;
  }
}

void PluginPage::ListDoubleClick(int id) {
  const PluginLine* line = Selected();
  // A double click acts like Configure. A plug-in without Config ignores it.
  if (id == IDC_OPT_PLUGIN_LIST && line != nullptr && line->config != nullptr) line->config(page_);
}

void PluginPage::ChooseDirectory() {
  std::string directory = Text(IDC_OPT_PLUGIN_DIR);
  // A directory that does not exist yet is created first, so the browser can start inside it.
  if (GetFileAttributesA(directory.c_str()) == INVALID_FILE_ATTRIBUTES) {
    SHCreateDirectoryExA(page_, directory.c_str(), nullptr);
  }
  std::optional<std::string> chosen = BrowseForDirectory(page_, TextsOf(kind_).browseTitle, directory);
  // Cancelling the browser or picking the same directory changes nothing, and only a real change
  // calls MarkChanged.
  if (chosen && *chosen != directory) {
    SetText(IDC_OPT_PLUGIN_DIR, *chosen);
    MarkChanged();
  }
}

void PluginPage::Apply() {
  Multiple() = Checked(IDC_OPT_MULTIPLE);
  // A typed path without its last backslash, such as "C:\P", is stored as "C:\P\".
  Directory() = host::WithTrailingBackslash(Text(IDC_OPT_PLUGIN_DIR));
}

}  // namespace kvl::player::options
