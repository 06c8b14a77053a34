/*
 * Checks how ReadHexIndex reads member indices written in hex, and how ToWindow32 keeps windows
 * within 32-bit offsets.
 */
#include <gtest/gtest.h>

#include "plugins/resource/frame/archive_directory.h"

namespace kvl::archive {
namespace {

// Leading blanks and a 0x or 0X prefix are skipped, and reading stops at the first character that
// is not hex. No digits, or a '-' sign, give 0, and more than eight digits give 0xFFFFFFFF.
TEST(ArchiveDirectory, HexIndexIsReadAsMemberNamesWriteIt) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"1F", 0x1F},        {"1f.clusfx", 0x1F}, {"0000001F.CLUSFX", 0x1F}, {"  \t0x1A", 0x1A},
      {"0X1a/", 0x1A},     {"XYZ", 0},          {"", 0},                   {"0x", 0},
      {"0xG", 0},          {"FFFFFFFF", 0xFFFFFFFF}, {"123456789", 0xFFFFFFFF}, {"-1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHexIndex(c.text), c.value) << c.text;
}

TEST(ArchiveDirectory, WindowsEndAt4GB) {
  EXPECT_EQ(*ToWindow32({0, "", 100, 50}), (Window32{100, 50}));
  // 0xFFFFFFF0 + 0x100 passes 2^32, so the length is cut to 0x10. An offset of 2^32 itself gives
  // no window.
  EXPECT_EQ(*ToWindow32({0, "", 0xFFFFFFF0u, 0x100}), (Window32{0xFFFFFFF0u, 0x10}));
  EXPECT_FALSE(ToWindow32({0, "", uint64_t{1} << 32, 1}).has_value());
}

}  // namespace
}  // namespace kvl::archive
