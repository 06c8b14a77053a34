// Debian's ffmpeg as an independent decoder for the native tests and
// benchmarks: a file written to the temporary directory and decoded by a
// separate process.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvl::test {

inline bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// Writes `bytes` as NAME in the temporary directory; returns the path.
inline std::filesystem::path WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// The 16-bit little-endian PCM ffmpeg decodes from `file` read with the
// demuxer `format` (e.g. "xa", "apc"); empty when ffmpeg fails. `name`
// keeps the temporary files of parallel tests apart.
inline std::vector<uint8_t> DecodeWithFfmpeg(const std::vector<uint8_t>& file, const char* format,
                                             const std::string& name) {
  std::filesystem::path in = WriteTempFile(name + "." + format, file);
  std::filesystem::path out = std::filesystem::temp_directory_path() / (name + ".raw");
  std::string command = std::string("ffmpeg -nostdin -v fatal -y -f ") + format + " -i '" + in.string() +
                        "' -f s16le -acodec pcm_s16le '" + out.string() + "'";
  std::vector<uint8_t> pcm;
  if (std::system(command.c_str()) == 0) {
    std::ifstream result(out, std::ios::binary);
    pcm.assign(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return pcm;
}

}  // namespace kvl::test
