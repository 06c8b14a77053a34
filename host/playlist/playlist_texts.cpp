/*
 * Builds the playlist's status and question texts from the file name, using only its file-name
 * part; an unnamed list is called "Playlist" in the save question.
 */
#include "host/playlist/playlist_texts.h"

#include "host/plugins/text_fields.h"

namespace kvl::playlist {

std::string SaveChangesQuestion(std::string_view fileName) {
  std::string name = fileName.empty() ? std::string("Playlist")
                                      : std::string(kvl::host::FileNamePart(fileName));
  return name + " has changed.\nWould you like to save it?";
}

std::string ClearingLine(std::string_view fileName) {
  return "Clearing " + std::string(kvl::host::FileNamePart(fileName));
}

std::string NodesRemainedLine(uint32_t remaining) {
  return "Playlist nodes remained: " + std::to_string(remaining);
}

}  // namespace kvl::playlist
