// Runs a libFuzzer-style target without libFuzzer: every file named on the
// command line (or every file in a named directory), then --random N
// pseudo-random inputs of varied sizes, derived from a fixed seed so that a
// failure reproduces. Sanitizers in the native flavour catch the faults.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) size_t LLVMFuzzerCustomSeedCount();
extern "C" __attribute__((weak)) size_t LLVMFuzzerCustomSeed(size_t index, uint8_t* out, size_t capacity);

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// Random inputs; every fourth one starts from a seed the target offers, with
// a few bytes flipped, so that inputs get past the first header checks.
void RunRandom(unsigned count) {
  std::mt19937 rng(0x4B56u);
  std::vector<uint8_t> seed(1 << 16);
  size_t seeds = LLVMFuzzerCustomSeedCount ? LLVMFuzzerCustomSeedCount() : 0;
  for (unsigned i = 0; i < count; ++i) {
    std::vector<uint8_t> input;
    if (seeds != 0 && i % 4 != 3) {
      size_t n = LLVMFuzzerCustomSeed(i % seeds, seed.data(), seed.size());
      input.assign(seed.begin(), seed.begin() + n);
      unsigned flips = 1 + rng() % 8;
      for (unsigned f = 0; f < flips && !input.empty(); ++f) input[rng() % input.size()] = uint8_t(rng());
      if (rng() % 4 == 0 && !input.empty()) input.resize(rng() % input.size());
    } else {
      size_t size = (i % 10 == 0) ? rng() % 65536 : rng() % 1024;
      input.resize(size);
      for (auto& b : input) b = uint8_t(rng());
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned random_count = 0;
  unsigned files = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--random") == 0 && i + 1 < argc) {
      random_count = unsigned(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (auto& e : std::filesystem::directory_iterator(p)) { RunFile(e.path()); ++files; }
    } else {
      RunFile(p);
      ++files;
    }
  }
  RunRandom(random_count);
  std::printf("fuzz replay: %u files, %u random inputs, no finding\n", files, random_count);
  return 0;
}
