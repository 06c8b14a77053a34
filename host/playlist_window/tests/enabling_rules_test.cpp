/*
 * Checks EnabledFor and RuleGoverns against a table that gives each command's enabled state with
 * zero, one and two selected rows.
 */
#include "host/playlist_window/enabling_rules.h"

#include <gtest/gtest.h>

namespace kvl::playlist_window {
namespace {

TEST(EnablingRules, OneRowCommandsNeedExactlyOneRowAndTheOthersAtLeastOne) {
  // command, enabled with 0, 1 and 2 selected rows
  const struct {
    int command;
    bool none, one, two;
  } cases[] = {
      {1001, false, true, false}, {1012, false, true, false}, {1013, false, true, false},
      {1014, false, true, false}, {1067, false, true, false}, {1016, false, true, false},
      {1011, false, true, true},  {1017, false, true, true},  {1077, false, true, true},
      {1078, false, true, true},  {1079, false, true, true},  {1124, false, true, true},
      {1123, false, true, true},  {1003, true, true, true},   {1015, true, true, true},
  };
  for (const auto& c : cases) {
    // The command number is streamed with each check, so a failing expectation names its case.
    EXPECT_EQ(EnabledFor(c.command, 0), c.none) << c.command;
    EXPECT_EQ(EnabledFor(c.command, 1), c.one) << c.command;
    EXPECT_EQ(EnabledFor(c.command, 2), c.two) << c.command;
    // A command counts as governed exactly when some selection count disables it; 1003 and 1015,
    // which are enabled at every count, are not governed.
    EXPECT_EQ(RuleGoverns(c.command), !(c.none && c.one && c.two)) << c.command;
  }
}

}  // namespace
}  // namespace kvl::playlist_window
