/*
 * Tests the CD path helpers. PathWithCdDrive puts a drive root in place of a [CD] marker when a
 * path is loaded, PathWithCdMarker does the reverse when saving, and CdDriveRoot turns an index
 * into a string of drive letters into a root.
 */
#include "host/player/cd_paths.h"

#include <gtest/gtest.h>

namespace kvl::player {
namespace {

TEST(CdPaths, LoadingPutsTheChosenCdDriveInPlaceOfTheMarker) {
  struct Case {
    const char* path;
    const char* root;
    const char* loaded;
  };
  // The marker counts only in upper case and only at the start of the path or after a space. When
  // found, everything before it is dropped. In the fifth row the first marker is skipped and the
  // later one after a space is used.
  const Case cases[] = {
      {"[CD]\\Music\\a.grp", "E:", "E:\\Music\\a.grp"},
      {"[CD]\\Music\\a.grp", "", "\\Music\\a.grp"},  // no CD drive
      {"old text [CD]\\a.grp", "F:", "F:\\a.grp"},   // text before the marker is dropped
      {"C:\\x[CD]\\a.grp", "E:", "C:\\x[CD]\\a.grp"},  // not at the start or after a space
      {"C:\\x[CD]y [CD]\\a", "E:", "E:\\a"},
      {"C:\\Games\\a.grp", "E:", "C:\\Games\\a.grp"},
      {"[cd]\\a.grp", "E:", "[cd]\\a.grp"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathWithCdDrive(c.path, c.root), c.loaded) << c.path;
}

TEST(CdPaths, SavingReplacesACdDriveByTheMarker) {
  // The second argument holds the CD drive letters, and the path's drive letter matches them in
  // either case.
  EXPECT_EQ(PathWithCdMarker("E:\\Music\\a.grp", "DE"), "[CD]\\Music\\a.grp");
  EXPECT_EQ(PathWithCdMarker("e:\\Music\\a.grp", "DE"), "[CD]\\Music\\a.grp");
  EXPECT_EQ(PathWithCdMarker("C:\\Music\\a.grp", "DE"), "C:\\Music\\a.grp");
  // A UNC path and a bare letter without a colon are left as they are.
  EXPECT_EQ(PathWithCdMarker("\\\\server\\a.grp", "DE"), "\\\\server\\a.grp");
  EXPECT_EQ(PathWithCdMarker("E", "E"), "E");
}

TEST(CdPaths, DriveRootByIndex) {
  EXPECT_EQ(CdDriveRoot("EF", 0), "E:");
  EXPECT_EQ(CdDriveRoot("EF", 1), "F:");
  // An index past the letters, or a negative one, gives an empty root.
  EXPECT_EQ(CdDriveRoot("EF", 2), "");
  EXPECT_EQ(CdDriveRoot("", 0), "");
  EXPECT_EQ(CdDriveRoot("EF", -1), "");
}

}  // namespace
}  // namespace kvl::player
