// The dclpack DLL through its exports, as a plug-in would use it: round trips
// of every sample kind and size, the identification text, and the end of the
// process when the output would not fit.
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/dclpack/testdata/sample_data.h"
#include "tests/support/windows_test_support.h"

namespace {

using CompressFn = int(__cdecl*)(void*, uint32_t*, const void*, uint32_t);
using GetKeyFn = int(__cdecl*)(char*);

// GetProcAddress returns a generic function pointer, and converting through void (*)() reaches the
// wanted signature. A missing export gives null, which Loaded reports.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class DclpackDll {
 public:
  // If the DLL does not load, all three pointers stay null and every test that needs them stops at
  // Loaded.
  DclpackDll() : module_(LoadLibraryA((kvl::test::DistDir() + "dclpack.dll").c_str())) {
    if (module_ == nullptr) return;
    compress = Export<CompressFn>(module_, "Compress");
    uncompress = Export<CompressFn>(module_, "Uncompress");
    get_key = Export<GetKeyFn>(module_, "GetKey");
  }
  ~DclpackDll() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  bool Loaded() const { return compress != nullptr && uncompress != nullptr && get_key != nullptr; }

  // The destination holds exactly plain.size() bytes, the capacity Compress allows itself. length
  // is output only, so it starts at 0.
  std::vector<uint8_t> Pack(const std::vector<uint8_t>& plain) const {
    std::vector<uint8_t> out(plain.size());
    uint32_t length = 0;
    EXPECT_EQ(compress(out.data(), &length, plain.data(), uint32_t(plain.size())), 0);
    out.resize(length);
    return out;
  }

  // length goes in as the destination's capacity and comes back as the bytes produced; the vector
  // is then shrunk to that count.
  std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, uint32_t capacity) const {
    std::vector<uint8_t> out(capacity);
    uint32_t length = capacity;
    EXPECT_EQ(uncompress(out.data(), &length, packed.data(), uint32_t(packed.size())), 0);
    out.resize(length);
    return out;
  }

  CompressFn compress = nullptr;
  CompressFn uncompress = nullptr;
  GetKeyFn get_key = nullptr;

 private:
  HMODULE module_;
};

TEST(DclpackDllTest, ExportsUndecoratedNames) {
  DclpackDll dll;
  EXPECT_TRUE(dll.Loaded()) << "dclpack.dll in " << kvl::test::DistDir();
}

struct Sample {
  const char* name;
  std::vector<uint8_t> plain;
};

// Starts with one run of equal bytes, then adds text and game data at 1000, 4097 and 65536 bytes.
// Each sample is expected to shrink and come back exactly.
std::vector<Sample> Samples() {
  std::vector<Sample> samples = {{"EqualBytes10000", std::vector<uint8_t>(10000, 0xAA)}};
  for (size_t size : {1000, 4097, 65536}) {
    samples.push_back({"Text", kvl::dcl::sample::Text(size)});
    samples.push_back({"Game", kvl::dcl::sample::GameData(size)});
  }
  return samples;
}

TEST(DclpackDllTest, RoundTripsSamples) {
  DclpackDll dll;
  ASSERT_TRUE(dll.Loaded());
  for (const auto& s : Samples()) {
    auto packed = dll.Pack(s.plain);
    EXPECT_LT(packed.size(), s.plain.size()) << s.name;
    // Unpack gets exactly the original size as its capacity, so the round trip has no slack.
    EXPECT_TRUE(dll.Unpack(packed, uint32_t(s.plain.size())) == s.plain) << s.name << " " << s.plain.size();
  }
}

TEST(DclpackDllTest, EqualBytesShrinkFarAndRestoreExactly) {
  DclpackDll dll;
  ASSERT_TRUE(dll.Loaded());
  std::vector<uint8_t> plain(10000, 0);
  auto packed = dll.Pack(plain);
  EXPECT_LT(packed.size(), 100u);
  auto restored = dll.Unpack(packed, 10000);
  EXPECT_EQ(restored.size(), 10000u);
  EXPECT_TRUE(restored == plain);
}

TEST(DclpackDllTest, KeyIsSevenBytes) {
  DclpackDll dll;
  ASSERT_TRUE(dll.Loaded());
  // Nine bytes are primed with '#'. GetKey writes seven bytes, the six characters and the zero at
  // key[6], so key[7] must still read '#'.
  char key[9];
  std::memset(key, '#', sizeof key);
  EXPECT_EQ(dll.get_key(key), 1);
  EXPECT_EQ(std::strlen(key), 6u);
  EXPECT_EQ(key[7], '#');
}

struct Overflow {
  const char* name;
  std::vector<uint8_t> plain;
  bool compress;
  uint32_t capacity;  // for Uncompress
};

class DclpackDllOverflowTest : public testing::TestWithParam<Overflow> {};

// The message goes to standard output; the child sends that to standard
// error (shared C run-time), where the death test looks for it.
TEST_P(DclpackDllOverflowTest, PrintsMessageAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto& c = GetParam();
  // The child exits with 2 if the DLL is missing, so a load failure cannot pass as the expected
  // exit code 1. Its buffer is 600 bytes larger than the capacity the library is told, so the test
  // depends on the library's own check rather than on the allocation.
  EXPECT_EXIT(
      {
        _dup2(_fileno(stderr), _fileno(stdout));
        DclpackDll dll;
        if (!dll.Loaded()) std::exit(2);
        std::vector<uint8_t> out(c.plain.size() + 600);
        uint32_t length = c.capacity;
        if (c.compress) {
          // Compress takes plain.size() as its capacity. The empty source therefore leaves room
          // for nothing, and 5000 random bytes pack to more than 5000.
          dll.compress(out.data(), &length, c.plain.data(), uint32_t(c.plain.size()));
        } else {
          auto packed = dll.Pack(c.plain);
          // The packed stream of 10000 equal bytes restores to 10000 bytes, one more than the 9999
          // allowed.
          dll.uncompress(out.data(), &length, packed.data(), uint32_t(packed.size()));
        }
      },
      testing::ExitedWithCode(1), "Compressed data will overflow buffer. Increase size of buffer!");
}

const Overflow kOverflows[] = {
    {"EmptySource", {}, true, 0},
    {"Incompressible", kvl::dcl::sample::Random(5000), true, 0},
    {"OneByteShort", std::vector<uint8_t>(10000, 7), false, 9999},
};

INSTANTIATE_TEST_SUITE_P(Dclpack, DclpackDllOverflowTest, testing::ValuesIn(kOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
