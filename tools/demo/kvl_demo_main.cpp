// kvl-demo: writes the demonstration folder.
//   kvl-demo DIR
// DIR receives a short tune in every format the plug-ins read, game
// archives holding some, a data file to scan (GameData.dat) and Demo.zpl,
// the playlist of every item with paths relative to DIR. Files already
// there with other names are left alone.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/demo/demo_content.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  out.close();
  return bool(out);
}

int Run(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "kvl-demo: cannot create %s: %s\n", dir.string().c_str(), error.message().c_str());
    return 1;
  }
  kvl::demo::DemoSet demo = kvl::demo::BuildDemo();
  for (const kvl::demo::DemoFile& file : demo.files) {
    if (!WriteFile(dir / file.name, file.bytes.data(), file.bytes.size())) {
      std::fprintf(stderr, "kvl-demo: cannot write %s\n", (dir / file.name).string().c_str());
      return 1;
    }
  }
  std::string playlist = kvl::demo::PlaylistText(demo);
  if (!WriteFile(dir / kvl::demo::kPlaylistName, playlist.data(), playlist.size())) {
    std::fprintf(stderr, "kvl-demo: cannot write %s\n", kvl::demo::kPlaylistName);
    return 1;
  }
  std::printf("kvl-demo: %zu files and %zu playlist items in %s\n", demo.files.size() + 1, demo.items.size(),
              dir.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kvl-demo DIR\n");
    return 2;
  }
  return Run(argv[1]);
} catch (const std::exception& e) {
  std::fprintf(stderr, "kvl-demo: %s\n", e.what());
  return 1;
}
