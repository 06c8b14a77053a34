/*
 * Saves or converts the selected playlist items. Both entry points go through Run, which picks the
 * texts and the writer (raw save or WAVE conversion) and makes the program's directory current for
 * the whole run. It then hands the nodes to one OutputNamer. A single node is named by asking
 * (kAskFileName) under a one-bar progress window; several are named in the mode from
 * multiSaveFileName under a two-bar window with Cancel. The owner is repainted and refocused
 * afterwards.
 */
#include "host/commands/save_files.h"

#include <string>

#include "host/commands/file_dialogs.h"
#include "host/saving/raw_saving.h"
#include "host/saving/wav_converter.h"
#include "host/ui/progress.h"

namespace kvl::commands {
namespace {

// The explicit length keeps the embedded nulls, down to the closing double null, which a plain
// C-string constructor would cut at the first one.
const std::string kConvertFilter("Microsoft Waveform Files (*.WAV)\0*.wav\0All Files (*.*)\0*.*\0\0", 60);

struct RunTexts {
  const char* singleCaption;
  const char* multiCaption;
  const char* topLine;
};

using WriteItem = saving::SaveOutcome (*)(HWND, PlaylistNode*, saving::OutputTarget&, uint32_t);

// Fits SaveNodeRaw to the WriteItem shape; the wave tag matters only to conversion.
saving::SaveOutcome SaveRaw(HWND progress, PlaylistNode* node, saving::OutputTarget& target, uint32_t) {
  return saving::SaveNodeRaw(progress, node, target);
}

// Both commands run with the program's directory current, so that relative
// template directories name places below it.
class ProgramDirectoryCurrent {
 public:
  // An empty directory leaves the current one as it is; the destructor restores the saved
  // directory either way when Run leaves.
  explicit ProgramDirectoryCurrent(const std::string& directory) {
    GetCurrentDirectoryA(MAX_PATH, previous_);
    if (!directory.empty()) SetCurrentDirectoryA(directory.c_str());
  }
  ~ProgramDirectoryCurrent() { SetCurrentDirectoryA(previous_); }

 private:
  char previous_[MAX_PATH] = {};
};

void RunOne(OutputNamer& namer, HWND owner, PlaylistNode* node, bool converting, const RunTexts& texts,
            WriteItem write) {
  std::string filter = converting ? kConvertFilter : SaveItemFilter(node->AudioPlugin);
  auto name = namer.Name(owner, kAskFileName, filter, node);
  // No name, as when the file dialog is cancelled, ends the command before any progress window
  // opens.
  if (!name) return;
  HWND progress = ui::OpenProgress(owner, ui::kProgressDialog, texts.singleCaption);
  write(progress, node, name->target, name->tag);
  ui::CloseProgress();
}

void RunMany(OutputNamer& namer, int mode, HWND owner, const std::vector<PlaylistNode*>& nodes, bool converting,
             const RunTexts& texts, WriteItem write) {
  // The namer is told a run starts before any node of it is named.
  namer.StartRun();
  HWND progress = ui::OpenProgress(owner, ui::kDoubleProgressDialog, texts.multiCaption);
  ui::SetTopLine(texts.topLine);
  const auto total = static_cast<DWORD>(nodes.size());
  ui::SetUpperBar(0, total);
  // Cancel is checked between nodes: with three nodes and Cancel pressed during the second, the
  // third is never named.
  for (DWORD done = 0; done < total && !ui::CancelRequested(); ++done) {
    PlaylistNode* node = nodes[done];
    std::string filter = converting ? kConvertFilter : SaveItemFilter(node->AudioPlugin);
    // A node the namer gives no name is skipped but still counted on the upper bar.
    if (auto name = namer.Name(progress, mode, filter, node)) {
      // The Skip state is reset before each write, so a press during one node does not carry over
      // to the next.
      ui::ClearSkip();
      write(progress, node, name->target, name->tag);
    }
    ui::SetUpperBar(done + 1, total);
  }
  ui::CloseProgress();
}

void Run(const SavingContext& context, HWND owner, const std::vector<PlaylistNode*>& nodes, bool converting) {
  // Without a working template nothing is saved, not even a single node that would be named
  // through a dialog.
  if (nodes.empty() || context.naming.working == nullptr) return;
  const RunTexts texts = converting
                             ? RunTexts{"Converting Audio File", "Converting Audio Files", "MultiConverting..."}
                             : RunTexts{"Saving Audio File", "Saving Audio Files", "MultiSaving..."};
  WriteItem write = converting ? static_cast<WriteItem>(&saving::ConvertNodeToWav) : &SaveRaw;
  ProgramDirectoryCurrent current(context.naming.programDir);
  OutputNamer namer(context.naming, converting);
  if (nodes.size() == 1) {
    RunOne(namer, owner, nodes.front(), converting, texts, write);
  } else {
    RunMany(namer, context.naming.multiSaveFileName, owner, nodes, converting, texts, write);
  }
  if (owner != nullptr) {
    InvalidateRect(owner, nullptr, TRUE);
    SetFocus(owner);
  }
}

}  // namespace

SavingContext ProgramSavingContext(app::Program& program) {
  SavingContext context;
  context.naming.multiSaveFileName = program.settings.program.multiSaveFileName;
  context.naming.defaults = program.settings.program.defaults;
  // working is a pointer into the settings, so whatever the namer changes through it stays in the
  // program's settings; the other values are copies.
  context.naming.working = &program.settings.program.working;
  context.naming.programDir = program.location.directory;
  context.naming.resources = program.instance;
  return context;
}

void SaveFiles(const SavingContext& context, HWND owner, const std::vector<PlaylistNode*>& nodes) {
  Run(context, owner, nodes, false);
}

void ConvertFiles(const SavingContext& context, HWND owner, const std::vector<PlaylistNode*>& nodes) {
  Run(context, owner, nodes, true);
}

}  // namespace kvl::commands
