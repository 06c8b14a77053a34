/*
 * Runs external decoders through the shell on files written into a temporary directory owned by
 * this process. WriteTempFile puts bytes there. RunPeer fills a command's {in} and {out} with
 * quoted paths, runs it and reads back the output. TimeCommand times a command by the steady
 * clock. The directory is a function-local static, made on the first PrivateTempDir call and
 * removed at process exit.
 */
#include "tools/testgen/peer_tools.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace kvl::testgen {

namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
  // Searching again after the inserted text keeps a replacement that itself contains `from` from
  // being expanded again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A directory of this process's own in the system's temporary directory,
// removed when the process ends: test programs of several build trees run at
// once and would otherwise overwrite or remove each other's files.
class PrivateDir {
 public:
  PrivateDir() {
    std::random_device random;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::error_code error;
    do {
      path_ = base / ("kvl-" + std::to_string(random()) + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_, error) && !error);
  }
  ~PrivateDir() {
    std::error_code error;
    // The error_code overload keeps the destructor from throwing at process exit.
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::filesystem::path PrivateTempDir() {
  static PrivateDir dir;
  return dir.Path();
}

bool HavePeer(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path path = PrivateTempDir() / name;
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
  // A nonzero status leaves the result empty, the same as a command that wrote nothing.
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
