/*
 * Chooses the settings file from the --ini option, the program's own KVL.ini or the user settings
 * folder, and states that same order for the help text.
 */
#include "cli/settings_location.h"

#include "platform/files.h"

namespace kvlcli {

namespace {

constexpr const char* kSettingsName = "KVL.ini";
constexpr const char* kProgramFolder = "kavrel";

}  // namespace

std::string SettingsFile(const kvl::host::ProgramLocation& program, const std::string& iniOption) {
  if (!iniOption.empty()) return kvl::platform::FullPath(iniOption);
  std::string user = kvl::platform::UserSettingsDirectory(kProgramFolder);
  // The program's file wins whenever anything exists at its path or the system has no user folder;
  // the user folder is used only when it is missing.
  if (user.empty() || kvl::platform::KindOf(program.iniPath.c_str()) != kvl::platform::PathKind::kMissing) {
    return program.iniPath;
  }
  return user + kSettingsName;
}

std::string SettingsFileRule() {
  std::string user = kvl::platform::UserSettingsDirectory(kProgramFolder);
  std::string rule = "Settings and plug-in directories come from FILE (--ini), else from KVL.ini\n"
                     "beside the program";
  if (!user.empty()) rule += ", else from\n" + user + kSettingsName;
  return rule + ".";
}

}  // namespace kvlcli
