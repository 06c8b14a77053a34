/*
 * Checks the wave-format list, the tag-to-index lookup and a combo box filled from the list. The
 * first and last tests enumerate the system's real codecs and create a real combo window, so they
 * depend on the machine they run on.
 */
#include "host/saving/wave_format_list.h"

#include <gtest/gtest.h>

#include <mmsystem.h>
#include <mmreg.h>

namespace kvl::saving {
namespace {

TEST(WaveFormatList, PcmFirstThenTheManagersOtherTagsOnce) {
  const std::vector<WaveFormatEntry> list = WaveFormatList();
  ASSERT_FALSE(list.empty());
  // PCM is always first and is not repeated later.
  EXPECT_EQ(list[0].tag, WAVE_FORMAT_PCM);
  EXPECT_EQ(list[0].name, "PCM");
  bool imaAdpcm = false;
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_NE(list[i].tag, WAVE_FORMAT_PCM);
    EXPECT_FALSE(list[i].name.empty());
    // IMA ADPCM has to be among the enumerated codecs for this test to pass.
    imaAdpcm |= list[i].tag == WAVE_FORMAT_IMA_ADPCM;
  }
  EXPECT_TRUE(imaAdpcm) << "the system's codecs offer IMA ADPCM";
}

TEST(WaveFormatList, IndexIsTheFirstEntryCarryingTheTagElsePcm) {
  // Tag 2 appears twice, so the lookup must return the earlier entry.
  const std::vector<WaveFormatEntry> list = {{1, "PCM"}, {2, "A"}, {17, "B"}, {2, "C"}};
  EXPECT_EQ(WaveFormatIndex(list, 1), 0u);
  EXPECT_EQ(WaveFormatIndex(list, 2), 1u);
  EXPECT_EQ(WaveFormatIndex(list, 17), 2u);
  EXPECT_EQ(WaveFormatIndex(list, 0x5555), 0u);
}

TEST(WaveFormatList, ComboRoundTripsTheTagAndFallsBackToPcm) {
  // A hidden popup combo with no parent; without CBS_SORT, item indices follow the list order.
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 200, 200, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(combo, nullptr);
  FillWaveFormatCombo(combo, WAVE_FORMAT_IMA_ADPCM);
  EXPECT_EQ(SelectedWaveFormatTag(combo), static_cast<uint32_t>(WAVE_FORMAT_IMA_ADPCM));
  // Each list entry must be added exactly once.
  EXPECT_EQ(static_cast<size_t>(SendMessageA(combo, CB_GETCOUNT, 0, 0)), WaveFormatList().size());
  // An unknown tag must leave PCM selected, not an empty selection.
  FillWaveFormatCombo(combo, 0x5555);
  EXPECT_EQ(SelectedWaveFormatTag(combo), static_cast<uint32_t>(WAVE_FORMAT_PCM));
  char first[64] = {};
  SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "PCM");
  DestroyWindow(combo);
}

}  // namespace
}  // namespace kvl::saving
