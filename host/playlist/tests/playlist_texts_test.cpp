/*
 * Checks the prompt and status texts for playlist files. The save question names only the file
 * part after the last '\' or '/', and says "Playlist" when there is no file name. The clearing and
 * count lines append what they are given.
 */
#include "host/playlist/playlist_texts.h"

#include <gtest/gtest.h>

namespace kvl::playlist {
namespace {

TEST(PlaylistTexts, SaveQuestionNamesTheFileOrPlaylist) {
  struct Case {
    const char* fileName;
    const char* text;
  };
  const Case cases[] = {
      {"", "Playlist has changed.\nWould you like to save it?"},
      {"C:\\Lists\\games.zpl", "games.zpl has changed.\nWould you like to save it?"},
      {"/home/x/mix.zpl", "mix.zpl has changed.\nWould you like to save it?"},
      {"plain.zpl", "plain.zpl has changed.\nWould you like to save it?"},
  };
  for (const Case& k : cases) EXPECT_EQ(SaveChangesQuestion(k.fileName), k.text);
}

TEST(PlaylistTexts, ClearingLines) {
  EXPECT_EQ(ClearingLine("C:\\Lists\\games.zpl"), "Clearing games.zpl");
  // An empty name stays empty here, unlike in the save question.
  EXPECT_EQ(ClearingLine(""), "Clearing ");
  EXPECT_EQ(NodesRemainedLine(0), "Playlist nodes remained: 0");
  EXPECT_EQ(NodesRemainedLine(1234), "Playlist nodes remained: 1234");
}

}  // namespace
}  // namespace kvl::playlist
