/*
 * Tests reading and writing the playlist window's place. Ini builds an IniLookup over a fixed map
 * that answers only for section PlaylistWindow. Each test checks either ReadWindowPlace against a
 * work area or the entries WindowPlaceEntries makes from a NormalFrame. The last test writes a
 * frame and reads those entries back to show the round trip.
 */
#include "host/playlist_window/window_place.h"

#include <gtest/gtest.h>

#include <map>

namespace kvl::playlist_window {
namespace {

using player::IniEntry;

player::IniLookup Ini(std::map<std::string, std::string> keys) {
  // The map is captured by value, so the lookup outlives the argument. Any other section, or a key
  // not in the map, reads as missing.
  return [keys](std::string_view section, std::string_view key) -> std::optional<std::string> {
    if (section != "PlaylistWindow") return std::nullopt;
    auto found = keys.find(std::string(key));
    if (found == keys.end()) return std::nullopt;
    return found->second;
  };
}

// The work area's edges count as inside: PosY 740 is taken below, 741 is not.
constexpr player::WorkArea kArea{0, 0, 1024, 740};

TEST(WindowPlace, PositionIsUsedOnlyWhenBothValuesLieInTheWorkArea) {
  WindowPlace place = ReadWindowPlace(Ini({{"PosX", "10"}, {"PosY", "740"}}), kArea, true);
  EXPECT_EQ(place.posX, 10);
  EXPECT_EQ(place.posY, 740);
  // Each key set loses the whole position: Y one past the bottom, X negative, Y absent, X not a
  // number.
  for (const auto& keys : std::vector<std::map<std::string, std::string>>{
           {{"PosX", "10"}, {"PosY", "741"}},
           {{"PosX", "-1"}, {"PosY", "5"}},
           {{"PosX", "10"}},
           {{"PosX", "ten"}, {"PosY", "5"}}}) {
    WindowPlace missing = ReadWindowPlace(Ini(keys), kArea, true);
    EXPECT_FALSE(missing.posX.has_value());
    EXPECT_FALSE(missing.posY.has_value());
  }
}

TEST(WindowPlace, SizesBelongToTheResizableStyleAndEachIsTakenWhenPresent) {
  auto ini = Ini({{"SizeX", "640"}, {"PosX", "3"}, {"PosY", "4"}});
  WindowPlace resizable = ReadWindowPlace(ini, kArea, true);
  EXPECT_EQ(resizable.sizeX, 640);
  EXPECT_FALSE(resizable.sizeY.has_value());
  // The same INI read for the non-resizable style ignores SizeX but still takes the position.
  WindowPlace dialog = ReadWindowPlace(ini, kArea, false);
  EXPECT_FALSE(dialog.sizeX.has_value());
  EXPECT_EQ(dialog.posX, 3);
}

TEST(WindowPlace, SizesThatAreNotPositiveAreMissing) {
  // Each size is judged alone: SizeY 300 is kept while a zero or negative SizeX is dropped.
  for (const char* size : {"0", "-24", "-32000"}) {
    WindowPlace place = ReadWindowPlace(Ini({{"SizeX", size}, {"SizeY", "300"}}), kArea, true);
    EXPECT_FALSE(place.sizeX.has_value()) << size;
    EXPECT_EQ(place.sizeY, 300);
  }
}

TEST(WindowPlace, WritesThePositionOnlyInsideTheWorkArea) {
  // Width 505 - 5 = 500 and height 306 - 6 = 300. With kArea's corner at 0,0 the screen position
  // equals the frame corner.
  EXPECT_EQ(WindowPlaceEntries({5, 6, 505, 306}, kArea, true),
            (std::vector<IniEntry>{{"PlaylistWindow", "PosX", "5"},
                                   {"PlaylistWindow", "PosY", "6"},
                                   {"PlaylistWindow", "SizeX", "500"},
                                   {"PlaylistWindow", "SizeY", "300"}}));
  // A top of -32000 lies above the work area, so only the sizes are written.
  EXPECT_EQ(WindowPlaceEntries({5, -32000, 505, -31700}, kArea, true),
            (std::vector<IniEntry>{{"PlaylistWindow", "SizeX", "500"},
                                   {"PlaylistWindow", "SizeY", "300"}}));
  // Without the resizable style only the position is written.
  EXPECT_EQ(WindowPlaceEntries({5, 6, 505, 306}, kArea, false),
            (std::vector<IniEntry>{{"PlaylistWindow", "PosX", "5"}, {"PlaylistWindow", "PosY", "6"}}));
}

// Closed while minimised, the window is a 160 x 24 strip near the bottom of
// the screen; what is kept is the frame it is restored to, taken from the
// work area's corner (here below a taskbar at the top of the screen).
TEST(WindowPlace, AMinimisedWindowKeepsTheFrameItIsRestoredTo) {
  constexpr player::WorkArea belowTaskbar{0, 30, 1024, 768};
  const NormalFrame restored{40, 20, 660, 420};
  // PosY is the frame's top 20 plus the work area's top 30, giving 50. The sizes are 660 - 40 =
  // 620 and 420 - 20 = 400.
  EXPECT_EQ(WindowPlaceEntries(restored, belowTaskbar, true),
            (std::vector<IniEntry>{{"PlaylistWindow", "PosX", "40"},
                                   {"PlaylistWindow", "PosY", "50"},
                                   {"PlaylistWindow", "SizeX", "620"},
                                   {"PlaylistWindow", "SizeY", "400"}}));
  // What was written reads back as the same frame.
  WindowPlace place = ReadWindowPlace(Ini({{"PosX", "40"}, {"PosY", "50"}, {"SizeX", "620"}, {"SizeY", "400"}}),
                                      belowTaskbar, true);
  // 40,50 lies inside belowTaskbar, so the position written above comes back unchanged.
  EXPECT_EQ(place.posX, 40);
  EXPECT_EQ(place.posY, 50);
  EXPECT_EQ(place.sizeX, 620);
  EXPECT_EQ(place.sizeY, 400);
}

}  // namespace
}  // namespace kvl::playlist_window
