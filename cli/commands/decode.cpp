/*
 * Decodes one item of a file or playlist into a RIFF WAVE file. Run checks for exactly one input
 * and an -o target, then lets CliHost::FindItem pick item N and ConvertNodeToWav write it. A named
 * output file is converted straight to its full path. For "-", standard output is checked for
 * binary use before any work starts; the item is converted into a temporary file, and that file is
 * copied to standard output only when conversion succeeds, so a failure leaves standard output
 * empty.
 */
#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "cli/stdout_output.h"
#include "cli/temporary_file.h"
#include "host/plugins/reporting.h"
#include "host/saving/wav_converter.h"
#include "platform/last_error.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kDecodeCommand = {
    "decode", "decode FILE|LIST.zpl -o OUT.wav|- [--item N]",
    "Finds the items of FILE as \"probe\" does (or loads the playlist LIST.zpl),\n"
    "opens item N (from 1; default 1) as for playback and writes its PCM to\n"
    "OUT.wav as a RIFF WAVE file, as \"Convert File(s)\" does with PCM. OUT.wav\n"
    "is replaced only when the whole item was decoded. \"-o -\" writes the same\n"
    "WAVE file to standard output (a pipe or a file, not a console) once the\n"
    "whole item is decoded, with exact sizes in its header; messages go to\n"
    "standard error, and nothing reaches standard output when decoding fails.",
    &Run};

namespace {

// The item is decoded into a temporary file, which then goes to standard
// output whole: a WAVE header needs the data size before the data.
int DecodeToStandardOutput(PlaylistNode* node) {
  TemporaryFile file;
  // An empty Path() means the file could not be made; its Error() code is made the current error
  // before the report.
  if (file.Path().empty()) {
    kvl::platform::SetLastErrorCode(file.Error());
    kvl::host::ReportError(kvl::host::Format("Cannot create a temporary file in the folder %s",
                                             TemporaryFolder().c_str()),
                           nullptr);
    return 1;
  }
  // Only a kSaved outcome goes on to the copy; any other outcome returns 1 before anything reaches
  // standard output.
  if (kvl::saving::ConvertNodeToWav(nullptr, node, file.Path(), 1) != kvl::saving::SaveOutcome::kSaved) return 1;
  return CopyToStandardOutput(file.Path()) ? 0 : 1;
}

int Run(const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"-o", "--item"});
  if (!parsed.error.empty()) return UsageError(kDecodeCommand, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(kDecodeCommand, "Name one file.");
  auto out = parsed.Option("-o");
  if (!out) return UsageError(kDecodeCommand, "Name the output file with -o.");
  auto item = ItemNumber(parsed);
  // ItemNumber gives an empty result when --item is not a usable number.
  if (!item) return UsageError(kDecodeCommand, "--item takes a number from 1.");
  // Checked before the input is even looked at, so an unusable standard output ends the run with 1
  // at once.
  if (IsStandardOutput(*out) && !StandardOutputTakesBinary()) return 1;
  std::string path = FullPath(parsed.positional[0]);
  CliHost host;
  ItemList items;
  PlaylistNode* node = host.FindItem(path, *item, items);
  if (node == nullptr) return 1;
  if (IsStandardOutput(*out)) return DecodeToStandardOutput(node);
  auto outcome = kvl::saving::ConvertNodeToWav(nullptr, node, FullPath(*out), 1);
  return outcome == kvl::saving::SaveOutcome::kSaved ? 0 : 1;
}

}  // namespace

}  // namespace kvlcli
