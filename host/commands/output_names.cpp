/*
 * Picks where each saved or converted item goes. Name dispatches on the mode: a save dialog, the
 * default template, or the working template after showing the template dialog once per run.
 * Template names come from a NameCounter, which StartRun resets, with FileExists passed as its
 * test. The converting save dialog also edits the wave format tag through a hook that receives the
 * address of a local tag in lCustData.
 */
#include "host/commands/output_names.h"

#include "host/commands/file_dialogs.h"
#include "host/commands/saving_resources.h"
#include "host/commands/template_dialog.h"
#include "host/plugins/reporting.h"
#include "host/saving/wave_format_list.h"
#include "host/ui/progress.h"

namespace kvl::commands {
namespace {

saving::TemplateItem ItemOf(const PlaylistNode* node) { return {node->AudioTitle, node->ResourceName}; }

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The convert dialog's wave-format box: filled when the dialog is ready,
// read when the user presses OK.
UINT_PTR CALLBACK ConvertDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) try {
  if (message == WM_INITDIALOG) {
    // Keeps the address of Ask's local tag for the later notifications.
    SetWindowLongPtrA(hook, DWLP_USER, reinterpret_cast<const OPENFILENAMEA*>(lParam)->lCustData);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  auto* tag = reinterpret_cast<uint32_t*>(GetWindowLongPtrA(hook, DWLP_USER));
  const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
  // Notifications that come with no tag stored are ignored.
  if (tag == nullptr) return FALSE;
  // The combo is filled with the current tag once the dialog is ready; on OK the selection is
  // written back to tag.
  if (notify->hdr.code == CDN_INITDONE) saving::FillWaveFormatCombo(GetDlgItem(hook, IDC_WAVE_FORMAT), *tag);
  if (notify->hdr.code == CDN_FILEOK) *tag = saving::SelectedWaveFormatTag(GetDlgItem(hook, IDC_WAVE_FORMAT));
  return FALSE;
} catch (...) {
  kvl::host::ReportCurrentException();
  return 0;
}

}  // namespace

std::string ProposedName(const PlaylistNode* node, const std::string& filter) {
  // The resource-name tag stands in for the audio title when the title is "<Unknown>", compared
  // without regard to case.
  const char* title = lstrcmpiA(node->AudioTitle, "<Unknown>") == 0 ? saving::kResourceTitleTag
                                                                     : saving::kAudioTitleTag;
  const std::string noExtension;
  std::string name = saving::BuildTemplateName(ItemOf(node), saving::kNoNumber, "", title, &noExtension);
  return saving::WithExtensionIfNone(name, saving::FirstFilterExtension(filter));
}

void OutputNamer::StartRun() {
  counter_.Reset();
  templateShown_ = false;
}

std::optional<OutputName> OutputNamer::Ask(HWND owner, const std::string& filter, const PlaylistNode* node) {
  // A copy: the hook edits it, and only a converting dialog that returned a name writes it back.
  uint32_t tag = context_.working->waveTag;
  SaveDialogExtension extension{context_.resources, "ConvertFileDlg", ConvertDialogHook,
                                reinterpret_cast<LPARAM>(&tag)};
  std::string defaultExtension = saving::FirstFilterExtension(filter);
  auto path = ChooseFileToSave(owner, converting_ ? "Convert Audio File" : "Save Audio File", filter,
                               ProposedName(node, filter), defaultExtension.c_str(),
                               converting_ ? &extension : nullptr);
  if (!path) return std::nullopt;
  // Cancelling, or a plain save, leaves the working tag as it was; the returned name carries that
  // tag.
  if (converting_) context_.working->waveTag = tag;
  return OutputName{{*path, {}}, context_.working->waveTag};
}

std::string OutputNamer::FreeName(const player::SaveTemplate& values, const std::string& filter,
                                  const PlaylistNode* node) {
  return counter_.FreeName(ItemOf(node), values.dir, values.fileTitle, values.fileExt,
                           saving::FirstFilterExtension(filter), FileExists);
}

// A name from a template never replaces a file: one written under it since
// it was chosen (by another program) makes the item take the run's next name.
OutputName OutputNamer::FromTemplate(const player::SaveTemplate& values, const std::string& filter,
                                     const PlaylistNode* node) {
  saving::OutputTarget target{FreeName(values, filter, node),
                              [this, &values, filter, node] { return FreeName(values, filter, node); }};
  return {std::move(target), values.waveTag};
}

std::optional<OutputName> OutputNamer::Name(HWND owner, int mode, const std::string& filter,
                                            const PlaylistNode* node) {
  if (mode == kAskFileName) return Ask(owner, filter, node);
  if (mode == kUseTemplate) return FromTemplate(context_.defaults, filter, node);
  // The template dialog appears at most once per run; StartRun clears the flag for the next run.
  if (!templateShown_) {
    TemplateDialogRequest request{converting_, context_.working, context_.defaults, context_.programDir,
                                  context_.resources};
    if (!ShowTemplateDialog(owner, request)) {
      // Cancel also stops the whole run through the progress window's cancel flag, and
      // templateShown_ stays false, so a later call asks again.
      ui::RequestCancel();
      return std::nullopt;
    }
    templateShown_ = true;
  }
  // working holds what the template dialog's OK stored.
  return FromTemplate(*context_.working, filter, node);
}

}  // namespace kvl::commands
