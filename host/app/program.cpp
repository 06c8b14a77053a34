/*
 * One Program for the whole process, built at the first call.
 */
#include "host/app/program.h"

namespace kvl::app {

Program& TheProgram() {
  static Program program;
  return program;
}

}  // namespace kvl::app
