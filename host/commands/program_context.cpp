/*
 * Builds a command context from the program as it stands at the call: pointers to its plug-ins,
 * playlist and relativeNames, and copies of the probe and CD settings.
 */
#include "host/commands/program_context.h"

#include "host/player/program_settings_io.h"

namespace kvl::commands {

CommandContext ProgramContext(app::Program& program) {
  CommandContext context;
  context.plugins = &program.plugins;
  context.playlist = &program.playlist;
  context.relativeNames = &program.relativeNames;
  context.probe = program.settings.probe;
  const player::ProgramSettings& s = program.settings.program;
  context.playlistFiles.putCd = s.putCd;
  context.playlistFiles.treatCd = s.treatCd;
  context.playlistFiles.cdDrive = s.cdDrive;
  // The drive letters are looked up each time this lambda runs, not when the context is built.
  context.playlistFiles.cdDriveLetters = [] { return player::CdDriveLetters(); };
  return context;
}

}  // namespace kvl::commands
