// Another decoder of the format, Debian's `dynamite`, reads what implode
// writes. It handles binary literals only (it rejects every text-literal
// stream), so text literals are checked by the known encodings instead.
// Skipped where it is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "libs/dclpack/dcl/dcl.h"
#include "libs/dclpack/testdata/memory_codec.h"
#include "libs/dclpack/testdata/sample_data.h"

namespace kvl::dcl {
namespace {

namespace fs = std::filesystem;

// `command -v` exits with 0 only when the shell finds dynamite on the PATH.
bool PeerInstalled() { return std::system("command -v dynamite >/dev/null 2>&1") == 0; }

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PeerCase {
  const char* name;
  std::vector<uint8_t> plain;
};

// The cases span long text and game data, incompressible bytes, one long run of a single value,
// and the one-byte minimum.
const PeerCase kCases[] = {
    {"Text", sample::Text(50000)},
    {"Game", sample::GameData(120000)},
    {"Random", sample::Random(9000)},
    {"EqualBytes", std::vector<uint8_t>(10000, 0)},
    {"OneByte", {0x42}},
};

class PeerDecoderTest : public testing::TestWithParam<PeerCase> {};

TEST_P(PeerDecoderTest, ReadsEveryDictionarySize) {
  if (!PeerInstalled()) GTEST_SKIP() << "dynamite is not installed";
  // The process id in the directory name keeps concurrent test runs from sharing files.
  fs::path dir = fs::temp_directory_path() / ("kvl_dcl_peer_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (unsigned dict : {1024u, 2048u, 4096u}) {
    auto packed = sample::ImplodeBuffer(GetParam().plain, kBinary, dict);
    WriteFile(dir / "in.dcl", packed.bytes);
    // Clearing the old output means that, if dynamite fails to write, the comparison below cannot
    // pass on what the previous dictionary size left behind.
    fs::remove(dir / "out.bin");
    std::string cmd =
        "dynamite '" + (dir / "in.dcl").string() + "' '" + (dir / "out.bin").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << dict;
    // A missing output file reads as an empty vector, so it fails here unless the input was empty
    // too.
    EXPECT_TRUE(ReadFile(dir / "out.bin") == GetParam().plain) << dict;
  }
  // Only one input and one output name are reused for every dictionary size, so removing the
  // directory once leaves nothing behind.
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Dcl, PeerDecoderTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::dcl
