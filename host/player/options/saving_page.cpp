/*
 * Edits the file-name template used when several items are saved, and the wave format for
 * multi-converting. The directory, title and extension each pair a radio group with an edit. A
 * placeholder text (".\\", "<AFTitle>" or "<RFTitle>", "<Default>") stands for the non-custom
 * choice, and any other text is the custom value. ShowTemplate puts a SaveTemplate into the
 * controls; Init uses it for the stored defaults and the Defaults button for SaveTemplate{}. The
 * Choose…Radio methods keep each edit's text and enabled state in step with its radios, and Apply
 * reads the radios first and the edit text only for the custom choice.
 */
#include "host/player/options/saving_page.h"

#include "host/player/options/folder_browser.h"
#include "host/player/options/options_resources.h"
#include "host/plugins/text_fields.h"
#include "host/saving/wave_format_list.h"

namespace kvl::player::options {

namespace {

// Placeholder directory that selects the "current" radio. It is matched ignoring case.
constexpr char kCurrentDir[] = ".\\";
constexpr char kAudioTitle[] = "<AFTitle>";
constexpr char kResourceTitle[] = "<RFTitle>";
constexpr char kDefaultExt[] = "<Default>";
// A custom extension typed without its dot is stored with one in front,
// and the stored value must fit the setting: one character less than it
// holds is left for the dot.
constexpr size_t kExtensionChars = kTemplateExtSize - 2;

// Compares ignoring case, so ".\\" matches whatever case the ini file holds.
bool EqualsIgnoringCase(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

}  // namespace

void SavingPage::Init() {
  // Limits the typed extension so that, with the dot added, it still fits the setting.
  SendMessageA(Item(IDC_OPT_EXT_EDIT), EM_LIMITTEXT, kExtensionChars, 0);
  const ProgramSettings& s = program_.settings.program;
  ShowTemplate(s.defaults, s.multiSaveFileName);
}

void SavingPage::ShowTemplate(const SaveTemplate& t, int multiSave) {
  // multiSave is the id of the radio to check, so the stored setting holds a control id.
  CheckRadioButton(page_, IDC_OPT_ASK_FILENAME, IDC_OPT_USE_TEMPLATE, multiSave);
  bool current = EqualsIgnoringCase(t.dir, kCurrentDir);
  CheckRadioButton(page_, IDC_OPT_DIR_CURRENT, IDC_OPT_DIR_CUSTOM, current ? IDC_OPT_DIR_CURRENT : IDC_OPT_DIR_CUSTOM);
  SetText(IDC_OPT_DIR_EDIT, t.dir);
  Enable(IDC_OPT_DIR_EDIT, !current);
  Enable(IDC_OPT_DIR_BROWSE, !current);

  // Titles are compared exactly, so only the two placeholders select their radios; any other text,
  // even an empty one, is a custom title.
  int title = t.fileTitle == kAudioTitle      ? IDC_OPT_TITLE_AUDIO
              : t.fileTitle == kResourceTitle ? IDC_OPT_TITLE_RESOURCE
                                              : IDC_OPT_TITLE_CUSTOM;
  CheckRadioButton(page_, IDC_OPT_TITLE_AUDIO, IDC_OPT_TITLE_CUSTOM, title);
  SetText(IDC_OPT_TITLE_EDIT, t.fileTitle);
  Enable(IDC_OPT_TITLE_EDIT, title == IDC_OPT_TITLE_CUSTOM);

  bool defaultExt = t.fileExt == kDefaultExt;
  CheckRadioButton(page_, IDC_OPT_EXT_DEFAULT, IDC_OPT_EXT_CUSTOM, defaultExt ? IDC_OPT_EXT_DEFAULT : IDC_OPT_EXT_CUSTOM);
  SetText(IDC_OPT_EXT_EDIT, NormalisedExtension(t.fileExt));
  Enable(IDC_OPT_EXT_EDIT, !defaultExt);

  // The combo is cleared before filling because ShowTemplate also runs for Defaults, which would
  // otherwise add the formats a second time.
  SendMessageA(Item(IDC_OPT_WAVE_FORMAT), CB_RESETCONTENT, 0, 0);
  // Only the low 16 bits of the stored tag are used to pick the combo item.
  saving::FillWaveFormatCombo(Item(IDC_OPT_WAVE_FORMAT), t.waveTag & 0xFFFF);
}

void SavingPage::Command(int id, int code) {
  // Every handled control is a button, so other notifications are ignored.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_OPT_DIR_CURRENT:
    case IDC_OPT_DIR_CUSTOM: ChooseDirectoryRadio(id); break;
    case IDC_OPT_TITLE_AUDIO:
    case IDC_OPT_TITLE_RESOURCE:
    case IDC_OPT_TITLE_CUSTOM: ChooseTitleRadio(id); break;
    case IDC_OPT_EXT_DEFAULT:
    case IDC_OPT_EXT_CUSTOM: ChooseExtensionRadio(id); break;
    case IDC_OPT_DIR_BROWSE: Browse(); break;
    // Puts the built-in template and the Ask Template choice into the controls only. Nothing is
    // stored until Apply, so Cancel keeps the old settings.
    case IDC_OPT_DEFAULTS: ShowTemplate(SaveTemplate{}, kAskTemplate); break;
    default: break;
  }
}

// Choosing "current" replaces the text with the placeholder and locks the edit and Browse.
// Choosing "custom" keeps whatever text is there.
void SavingPage::ChooseDirectoryRadio(int id) {
  bool custom = id == IDC_OPT_DIR_CUSTOM;
  if (!custom) SetText(IDC_OPT_DIR_EDIT, kCurrentDir);
  Enable(IDC_OPT_DIR_EDIT, custom);
  Enable(IDC_OPT_DIR_BROWSE, custom);
  if (custom) SetFocus(Item(IDC_OPT_DIR_EDIT));
}

void SavingPage::ChooseTitleRadio(int id) {
  if (id != IDC_OPT_TITLE_CUSTOM) {
    SetText(IDC_OPT_TITLE_EDIT, id == IDC_OPT_TITLE_AUDIO ? kAudioTitle : kResourceTitle);
    Enable(IDC_OPT_TITLE_EDIT, false);
    return;
  }
  // A placeholder left over from the other radios is cleared so it is not kept as a literal custom
  // title; a title typed earlier stays.
  std::string text = Text(IDC_OPT_TITLE_EDIT);
  if (text == kAudioTitle || text == kResourceTitle) SetText(IDC_OPT_TITLE_EDIT, "");
  Enable(IDC_OPT_TITLE_EDIT, true);
  SetFocus(Item(IDC_OPT_TITLE_EDIT));
}

void SavingPage::ChooseExtensionRadio(int id) {
  if (id != IDC_OPT_EXT_CUSTOM) {
    SetText(IDC_OPT_EXT_EDIT, kDefaultExt);
    Enable(IDC_OPT_EXT_EDIT, false);
    return;
  }
  // As with titles, "<Default>" is cleared when switching to a custom extension.
  if (Text(IDC_OPT_EXT_EDIT) == kDefaultExt) SetText(IDC_OPT_EXT_EDIT, "");
  Enable(IDC_OPT_EXT_EDIT, true);
  SetFocus(Item(IDC_OPT_EXT_EDIT));
}

void SavingPage::Browse() {
  // The browser starts at the program's directory, not at the path in the edit, and a cancelled
  // browse leaves the edit unchanged.
  std::optional<std::string> chosen =
      BrowseForDirectory(page_, "Select directory for template:", program_.location.directory);
  if (chosen) SetText(IDC_OPT_DIR_EDIT, *chosen);
}

void SavingPage::Apply() {
  ProgramSettings& s = program_.settings.program;
  int multiSave = CheckedRadio({IDC_OPT_ASK_FILENAME, IDC_OPT_ASK_TEMPLATE, IDC_OPT_USE_TEMPLATE});
  // CheckedRadio gives 0 when none is checked; Ask Template is stored then.
  s.multiSaveFileName = multiSave != 0 ? multiSave : kAskTemplate;
  SaveTemplate& d = s.defaults;
  // With neither directory radio checked, the built-in template's directory is used.
  std::string dir = Checked(IDC_OPT_DIR_CURRENT)  ? std::string(kCurrentDir)
                    : Checked(IDC_OPT_DIR_CUSTOM) ? Text(IDC_OPT_DIR_EDIT)
                                                  : SaveTemplate{}.dir;
  // A typed "D:\Out" is stored as "D:\Out\".
  d.dir = host::WithTrailingBackslash(dir);
  d.fileTitle = Checked(IDC_OPT_TITLE_AUDIO)      ? std::string(kAudioTitle)
                : Checked(IDC_OPT_TITLE_RESOURCE) ? std::string(kResourceTitle)
                                                  : Text(IDC_OPT_TITLE_EDIT);
  // The custom extension is normalised; for example, "ogg" is stored as ".ogg" and ".flac" stays
  // as it is.
  d.fileExt = Checked(IDC_OPT_EXT_DEFAULT) ? std::string(kDefaultExt) : NormalisedExtension(Text(IDC_OPT_EXT_EDIT));
  d.waveTag = saving::SelectedWaveFormatTag(Item(IDC_OPT_WAVE_FORMAT));
}

}  // namespace kvl::player::options
