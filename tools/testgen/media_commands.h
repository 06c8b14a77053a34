// kvl-testgen's commands for voice files and movie soundtracks:
//   kvl-testgen voc OUT [--rate N] [--channels N] [--bits 8|16] [--frames N] [--every-block]
//   kvl-testgen mve OUT [--rate N] [--channels 1|2] [--bits 8|16] [--frames N] [--compressed]
//   kvl-testgen fst OUT [--rate N] [--bits 8|16] [--frames N] [--frame-rate N] [--lead-in N]
#pragma once

namespace kvl::testgen {

// Runs the command when argv[1] names one of them; returns the exit code,
// or -1 when the kind is another one.
int RunMediaCommand(int argc, char** argv);

}  // namespace kvl::testgen
