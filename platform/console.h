// The program's standard streams as a command-line program uses them.
#pragma once

#include "platform/files.h"

namespace kvl::platform {

enum class StandardStream { kOutput, kError };

// Whether the stream is a terminal (a console window on Windows).
bool IsTerminal(StandardStream stream);
// Standard output for raw bytes: what the C library holds is written out
// first, and no line ends are converted afterwards.
FileHandle BinaryStandardOutput();
// A write into a closed pipe fails as a write instead of ending the process.
void FailWritesToClosedPipes();

}  // namespace kvl::platform
