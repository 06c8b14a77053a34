// The demonstration folder: a short tune in every format the plug-ins
// read, game archives holding some of them, a larger data file with tunes
// embedded for scanning, and the playlist that lists every item.
// Platform-free; written by kvl-demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/playlist_file/zpl_line.h"

namespace kvl::demo {

struct DemoFile {
  std::string name;  // file name inside the folder
  std::vector<uint8_t> bytes;
};

struct DemoSet {
  std::vector<DemoFile> files;
  // One line per playable item, resource paths relative to the folder.
  std::vector<zpl::PlaylistLine> items;
};

inline constexpr const char* kPlaylistName = "Demo.zpl";
inline constexpr const char* kDataFileName = "GameData.dat";

DemoSet BuildDemo();

// The playlist file's text: one line per item, written by the playlist
// writer.
std::string PlaylistText(const DemoSet& demo);

}  // namespace kvl::demo
