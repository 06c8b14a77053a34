#include "tools/testgen/peer_tools.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kvl::testgen {

namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

bool HavePeer(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

std::vector<uint8_t> RunPeer(const std::vector<uint8_t>& file, const std::string& name, const std::string& command) {
  std::string in = WriteTempFile(name, file);
  std::string out = in + ".raw";
  std::string line = command;
  Replace(line, "{in}", "'" + in + "'");
  Replace(line, "{out}", "'" + out + "'");
  std::vector<uint8_t> result;
  if (std::system(line.c_str()) == 0) {
    std::ifstream stream(out, std::ios::binary);
    result.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return result;
}

double TimeCommand(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  int rc = std::system(command.c_str());
  auto stop = std::chrono::steady_clock::now();
  return rc == 0 ? std::chrono::duration<double>(stop - start).count() : -1.0;
}

}  // namespace kvl::testgen
