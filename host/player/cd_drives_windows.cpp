/*
 * Lists the letters of the CD-ROM drives, from A to Z in order, by asking Windows the drive type
 * of each root.
 */
#include <windows.h>

#include "host/player/program_settings_io.h"

namespace kvl::player {

std::string CdDriveLetters() {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_CDROM) letters += letter;
  }
  return letters;
}

}  // namespace kvl::player
