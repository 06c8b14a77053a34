// kvlcli: the plug-ins of Kavrel from a shell. It parses no format itself;
// every command runs on the same host core as KVL.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/interrupt_cleanup.h"
#include "cli/settings_location.h"
#include "cli/stdout_output.h"
#include "platform/console.h"

namespace {

using kvlcli::AllCommands;
using kvlcli::Command;

// Writes to the given stream, so a missing command sends the usage to standard error and --help
// sends it to standard output; commands appear in AllCommands order by synopsis.
void PrintUsage(FILE* out) {
  std::fprintf(out,
      "Usage: kvlcli [--ini FILE] [--ask] COMMAND [ARGUMENTS]\n"
      "\n"
      "Plays, probes and converts game audio through the Kavrel plug-ins.\n"
      "%s\n"
      "They are read as KVL reads them, with one exception: kvlcli shows no\n"
      "dialog, so archives list every member as if their AskSelect setting were off.\n"
      "--ask lets archive plug-ins whose AskSelect is on ask which members to\n"
      "take in their selection dialog, as KVL does. kvlcli leaves the settings\n"
      "file unchanged (unless --ask is given).\n\nCommands:\n",
      kvlcli::SettingsFileRule().c_str());
  for (const Command& c : AllCommands()) std::fprintf(out, "  kvlcli %s\n", c.synopsis);
  std::fprintf(out, "\n\"kvlcli help COMMAND\" explains a command.\n");
}

// Exact, case-sensitive match on the command name; nullptr when none matches.
const Command* FindCommand(const char* name) {
  for (const Command& c : AllCommands()) {
    if (std::strcmp(c.name, name) == 0) return &c;
  }
  return nullptr;
}

// An unknown name returns 2, the same code as the other usage errors.
int PrintCommandHelp(const char* name) {
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    std::fprintf(stderr, "Unknown command: %s\n", name);
    return 2;
  }
  std::printf("Usage: kvlcli %s\n\n%s\n", command->synopsis, command->help);
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  int i = 1;
  // Only arguments starting with two dashes before the command are options; the first other
  // argument is taken as the command name, so a single-dash word goes to FindCommand.
  while (i < argc && argv[i][0] == '-' && argv[i][1] == '-') {
    // --help returns at once, before any later option is checked.
    if (std::strcmp(argv[i], "--help") == 0) return PrintUsage(stdout), 0;
    if (std::strcmp(argv[i], "--ask") == 0) {
      kvlcli::Globals().ask = true;
      ++i;
      continue;
    }
    if (std::strcmp(argv[i], "--ini") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "Option --ini needs a value.\n");
        return 2;
      }
      kvlcli::Globals().iniPath = argv[i + 1];
      i += 2;
      continue;
    }
    std::fprintf(stderr, "Unknown option: %s\n", argv[i]);
    return 2;
  }
  if (i >= argc) {
    std::fprintf(stderr, "Name a command.\n\n");
    PrintUsage(stderr);
    return 2;
  }
  const char* name = argv[i];
  // help is matched before the command table is searched: with a name it explains that command,
  // without one it prints the usage and returns 0.
  if (std::strcmp(name, "help") == 0) return i + 1 < argc ? PrintCommandHelp(argv[i + 1]) : (PrintUsage(stdout), 0);
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    std::fprintf(stderr, "Unknown command: %s (see kvlcli --help)\n", name);
    return 2;
  }
  kvlcli::Args args(argv + i + 1, argv + argc);
  // Any argument equal to --help, wherever it stands, prints the command's help instead of running
  // it.
  for (const std::string& a : args) {
    if (a == "--help") return PrintCommandHelp(name);
  }
  int code = command->run(args);
  // Lines that never reached their reader (a closed pipe, a full disk) make
  // the run a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Cannot write to standard output.\n");
    // A command that already failed keeps its own code; a successful one becomes 1.
    return code != 0 ? code : 1;
  }
  return code;
}

// No C++ exception leaves the program: it is reported as a failure.
int main(int argc, char** argv) {
  // These run before Main, so the pipe behaviour, the interrupt cleanup and the output buffering
  // are in place before any command writes.
  kvl::platform::FailWritesToClosedPipes();
  kvlcli::InstallInterruptCleanup();
  kvlcli::BufferStandardOutput();
  try {
    return Main(argc, argv);
  } catch (const kvlcli::HostNotStarted&) {
    return 1;  // the reason is on standard error
  } catch (...) {
    // The sink is a local, so it is unset again before it goes out of scope.
    kvlcli::StderrSink sink;
    kvl::host::SetReportSink(&sink);
    kvl::host::ReportCurrentException();
    kvl::host::SetReportSink(nullptr);
    return 1;
  }
}
