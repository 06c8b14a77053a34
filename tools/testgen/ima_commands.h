// kvl-testgen's IMA ADPCM files:
//   kvl-testgen cmp OUT [--rate N] [--bits 8|16] [--frames N | --seconds S] [--pcm FILE]
//   kvl-testgen apc OUT [--rate N] [--channels 1|2] [--frames N | --seconds S] [--pcm FILE]
//                       [--initial LEFT,RIGHT]
// The audio is the fixed test signal, or the 16-bit little-endian
// interleaved samples of --pcm FILE.
#pragma once

namespace kvl::testgen {

bool IsImaCommand(const char* kind);

// Runs "cmp" or "apc"; returns the process exit code.
int RunImaCommand(int argc, char** argv);

}  // namespace kvl::testgen
