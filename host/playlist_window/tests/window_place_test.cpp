#include "host/playlist_window/window_place.h"

#include <gtest/gtest.h>

#include <map>

namespace kvl::playlist_window {
namespace {

using player::IniEntry;

player::IniLookup Ini(std::map<std::string, std::string> keys) {
  return [keys](std::string_view section, std::string_view key) -> std::optional<std::string> {
    if (section != "PlaylistWindow") return std::nullopt;
    auto found = keys.find(std::string(key));
    if (found == keys.end()) return std::nullopt;
    return found->second;
  };
}

constexpr player::WorkArea kArea{0, 0, 1024, 740};

TEST(WindowPlace, PositionIsUsedOnlyWhenBothValuesLieInTheWorkArea) {
  WindowPlace place = ReadWindowPlace(Ini({{"PosX", "10"}, {"PosY", "740"}}), kArea, true);
  EXPECT_EQ(place.posX, 10);
  EXPECT_EQ(place.posY, 740);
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
  WindowPlace dialog = ReadWindowPlace(ini, kArea, false);
  EXPECT_FALSE(dialog.sizeX.has_value());
  EXPECT_EQ(dialog.posX, 3);
}

TEST(WindowPlace, WritesThePositionOnlyInsideTheWorkArea) {
  EXPECT_EQ(WindowPlaceEntries(5, 6, 500, 300, kArea, true),
            (std::vector<IniEntry>{{"PlaylistWindow", "PosX", "5"},
                                   {"PlaylistWindow", "PosY", "6"},
                                   {"PlaylistWindow", "SizeX", "500"},
                                   {"PlaylistWindow", "SizeY", "300"}}));
  EXPECT_EQ(WindowPlaceEntries(5, -32000, 500, 300, kArea, true),
            (std::vector<IniEntry>{{"PlaylistWindow", "SizeX", "500"},
                                   {"PlaylistWindow", "SizeY", "300"}}));
  EXPECT_EQ(WindowPlaceEntries(5, 6, 500, 300, kArea, false),
            (std::vector<IniEntry>{{"PlaylistWindow", "PosX", "5"}, {"PlaylistWindow", "PosY", "6"}}));
}

}  // namespace
}  // namespace kvl::playlist_window
