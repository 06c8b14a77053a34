/*
 * Tests how program and window settings are read from INI values, clamped, and written back. Each
 * test passes ReadProgramSettings or ReadWindowSettings a lookup over an in-memory map from
 * (section, key) to text, so any key left out is reported missing and takes its default. The
 * second argument of ReadProgramSettings is the number of CD drives present, which bounds CDDrive.
 * The written entries are checked both for their text forms and for reading back into the same
 * settings.
 */
#include "host/player/program_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace kvl::player {
namespace {

using Ini = std::map<std::pair<std::string, std::string>, std::string>;

// The lambda holds ini by reference, so the lookup is valid only while that map lives; every test
// uses it within the map's scope.
IniLookup Lookup(const Ini& ini) {
  return [&ini](std::string_view section, std::string_view key) -> std::optional<std::string> {
    auto it = ini.find({std::string(section), std::string(key)});
    if (it == ini.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ProgramSettings, AMissingFileGivesTheDefaults) {
  Ini none;
  // An empty map leaves every key missing, so each field shows its default, and zero drives leaves
  // CDDrive at 0.
  ProgramSettings s = ReadProgramSettings(Lookup(none), 0);
  EXPECT_EQ(s.playback.deviceId, -1);
  EXPECT_EQ(s.playback.bufferSize, 256u * 1024);
  EXPECT_TRUE(s.playback.playNext);
  EXPECT_EQ(s.playback.repeat, kRepeatAll);
  EXPECT_FALSE(s.playback.shuffle);
  EXPECT_FALSE(s.playback.introScan);
  EXPECT_EQ(s.playback.introScanLengthMs, 10000u);
  EXPECT_TRUE(s.autoLoad);
  EXPECT_FALSE(s.autoPlay);
  EXPECT_TRUE(s.noTime);
  EXPECT_TRUE(s.treatCd);
  EXPECT_TRUE(s.putCd);
  EXPECT_EQ(s.cdDrive, 0);
  EXPECT_EQ(s.dropSupport, 1116);
  EXPECT_EQ(s.playlistType, 1128);
  EXPECT_TRUE(s.timeElapsed);
  EXPECT_TRUE(s.easyMove);
  EXPECT_EQ(s.priorityClass, 32u);
  EXPECT_EQ(s.mainPriority, 0);
  EXPECT_EQ(s.playback.playbackPriority, 0);
  EXPECT_EQ(s.multiSaveFileName, 1083);
  EXPECT_EQ(s.defaults.dir, ".\\Saved\\");
  EXPECT_EQ(s.defaults.fileTitle, "<AFTitle>");
  EXPECT_EQ(s.defaults.fileExt, "<Default>");
  EXPECT_EQ(s.defaults.waveTag, 1u);
  WindowSettings w = ReadWindowSettings(Lookup(none));
  // Both axes at -32000 is the position PositionKnown reports as not known.
  EXPECT_EQ(w.posX, -32000);
  EXPECT_EQ(w.posY, -32000);
  EXPECT_FALSE(w.alwaysOnTop);
}

// One key's text and what the settings hold after reading it.
struct KeyCase {
  const char* section;
  const char* key;
  const char* text;
  // This predicate is checked on the settings read from a map that holds only this one key.
  std::function<bool(const ProgramSettings&)> holds;
};

TEST(ProgramSettings, ReadsEachKindOfValueByItsRule) {
  // A few cases need noting. "off " with a trailing space stays on, so the text is not trimmed. A
  // choice in the wrong case, such as Repeat OFF, falls back to the default, and bad or negative
  // numbers keep the default. BufferSize is given in kilobytes and clamped to 20 through 2048, and
  // IntroScanLength is given in seconds. The directory gains a trailing backslash, and the
  // extension gains a leading dot and is cut to 20 characters including the dot.
  const KeyCase cases[] = {
      // Switches: off only for "off" in any letter case.
      {"Playlist", "Shuffle", "OFF", [](auto& s) { return !s.playback.shuffle; }},
      {"Playlist", "Shuffle", "no", [](auto& s) { return s.playback.shuffle; }},
      {"Playlist", "Shuffle", "", [](auto& s) { return s.playback.shuffle; }},
      {"Playlist", "PlayNext", "Off", [](auto& s) { return !s.playback.playNext; }},
      {"PlayerWindow", "EasyMove", "off ", [](auto& s) { return s.easyMove; }},
      // Choices: exact names only.
      {"Playlist", "Repeat", "All", [](auto& s) { return s.playback.repeat == kRepeatAll; }},
      {"Playlist", "Repeat", "one", [](auto& s) { return s.playback.repeat == kRepeatOne; }},
      {"Playlist", "Repeat", "off", [](auto& s) { return s.playback.repeat == kRepeatOff; }},
      {"Playlist", "Repeat", "OFF", [](auto& s) { return s.playback.repeat == kRepeatAll; }},
      {"Playlist", "DropSupport", "scan", [](auto& s) { return s.dropSupport == 1118; }},
      {"Playlist", "DropSupport", "Scan", [](auto& s) { return s.dropSupport == 1116; }},
      {"Playlist", "PlaylistType", "dialog", [](auto& s) { return s.playlistType == 1127; }},
      {"Saving", "MultiSaveFileName", "use_template",
       [](auto& s) { return s.multiSaveFileName == 1084; }},
      // The time mode: "elapsed" in any case, anything else is remaining.
      {"PlayerWindow", "TimeMode", "ELAPSED", [](auto& s) { return s.timeElapsed; }},
      {"PlayerWindow", "TimeMode", "rest", [](auto& s) { return !s.timeElapsed; }},
      // Numbers.
      {"Playback", "WaveDeviceID", "2", [](auto& s) { return s.playback.deviceId == 2; }},
      {"Playback", "WaveDeviceID", "two", [](auto& s) { return s.playback.deviceId == -1; }},
      {"Playback", "BufferSize", "20", [](auto& s) { return s.playback.bufferSize == 20 * 1024; }},
      {"Playlist", "IntroScanLength", "15",
       [](auto& s) { return s.playback.introScanLengthMs == 15000; }},
      {"Playlist", "IntroScanLength", "-3",
       [](auto& s) { return s.playback.introScanLengthMs == 10000; }},
      {"Priority", "MainPriority", "-2", [](auto& s) { return s.mainPriority == -2; }},
      {"Saving", "MultiConvertWaveTag", "85", [](auto& s) { return s.defaults.waveTag == 85; }},
      // Buffer sizes outside what the options dialog offers are kept in range
      // rather than allocating nothing or gigabytes.
      {"Playback", "BufferSize", "0", [](auto& s) { return s.playback.bufferSize == 20 * 1024; }},
      {"Playback", "BufferSize", "999999999",
       [](auto& s) { return s.playback.bufferSize == 2048 * 1024; }},
      // Texts.
      {"Saving", "DefTemplateDir", "C:\\Out", [](auto& s) { return s.defaults.dir == "C:\\Out\\"; }},
      {"Saving", "DefTemplateFileExt", "wav", [](auto& s) { return s.defaults.fileExt == ".wav"; }},
      {"Saving", "DefTemplateFileExt", ".raw", [](auto& s) { return s.defaults.fileExt == ".raw"; }},
      {"Saving", "DefTemplateFileExt", "", [](auto& s) { return s.defaults.fileExt.empty(); }},
      {"Saving", "DefTemplateFileExt", "abcdefghijklmnopqrstuvwxyz",
       [](auto& s) { return s.defaults.fileExt == ".abcdefghijklmnopqrs"; }},
      // The working template starts as a copy of the defaults.
      {"Saving", "DefTemplateFileTitle", "<Index>",
       [](auto& s) { return s.working.fileTitle == "<Index>"; }},
  };
  for (const KeyCase& c : cases) {
    // Each case gets a fresh one-key map, so cases cannot affect each other, and the streamed text
    // names the failing key.
    Ini ini{{{c.section, c.key}, c.text}};
    EXPECT_TRUE(c.holds(ReadProgramSettings(Lookup(ini), 0)))
        << c.section << "/" << c.key << "=\"" << c.text << "\"";
  }
}

TEST(ProgramSettings, ACdDriveIndexBeyondTheDrivesPresentBecomesZero) {
  // The index is kept only when 0 <= index < drives: 1 of 2 stays 1, while 2 of 2, 1 of 0 and -1
  // all become 0.
  for (auto [text, drives, expected] : {std::tuple{"1", 2, 1}, std::tuple{"2", 2, 0},
                                        std::tuple{"1", 0, 0}, std::tuple{"-1", 2, 0}}) {
    Ini ini{{{"Playlist", "CDDrive"}, text}};
    EXPECT_EQ(ReadProgramSettings(Lookup(ini), drives).cdDrive, expected) << text << " of " << drives;
  }
}

TEST(ProgramSettings, WritesWhatItReadsInTheWrittenForms) {
  Ini ini{{{"Playlist", "Repeat"}, "one"},     {{"Playlist", "Shuffle"}, "yes"},
          {{"Playback", "BufferSize"}, "100"}, {{"Playlist", "IntroScanLength"}, "7"},
          {{"PlayerWindow", "TimeMode"}, "x"}, {{"Saving", "DefTemplateFileExt"}, "wav"}};
  // Shuffle "yes" reads as on and TimeMode "x" as remaining, so the written forms differ from the
  // input texts.
  std::vector<IniEntry> entries = ProgramSettingsEntries(ReadProgramSettings(Lookup(ini), 0));
  Ini written;
  for (const IniEntry& e : entries) written[{e.section, e.key}] = e.value;
  // A map keyed by section and key collapses duplicates, so equal sizes mean no key is written
  // twice.
  EXPECT_EQ(entries.size(), written.size());  // every key once
  EXPECT_EQ(written.size(), 25u);
  EXPECT_EQ((written[{"Playlist", "Repeat"}]), "one");
  EXPECT_EQ((written[{"Playlist", "Shuffle"}]), "on");
  EXPECT_EQ((written[{"Playlist", "PlayNext"}]), "on");
  EXPECT_EQ((written[{"Playback", "BufferSize"}]), "100");
  EXPECT_EQ((written[{"Playback", "WaveDeviceID"}]), "-1");
  EXPECT_EQ((written[{"Playlist", "IntroScanLength"}]), "7");
  EXPECT_EQ((written[{"Playlist", "DropSupport"}]), "ask");
  EXPECT_EQ((written[{"Playlist", "PlaylistType"}]), "window");
  EXPECT_EQ((written[{"PlayerWindow", "TimeMode"}]), "remaining");
  EXPECT_EQ((written[{"Saving", "DefTemplateFileExt"}]), ".wav");
  EXPECT_EQ((written[{"Saving", "MultiSaveFileName"}]), "ask_template");
  // Window position keys are not among the program entries; WindowSettingsEntries writes them.
  EXPECT_EQ(written.count({"Playlist", "LastPlaylist"}), 0u);
  EXPECT_EQ(written.count({"PlayerWindow", "PosX"}), 0u);
  // Reading the written entries gives the same settings back.
  ProgramSettings again = ReadProgramSettings(Lookup(written), 0);
  // Comparing the entry lists rather than the settings checks that each written form reads back to
  // itself.
  EXPECT_EQ(ProgramSettingsEntries(again), entries);
}

TEST(WindowPosition, IsUsedAndSavedOnlyInsideTheWorkArea) {
  // The edges count as inside the work area: 1280,994 is kept and 1281 is not.
  const WorkArea area{0, 0, 1280, 994};
  struct Case {
    const char* x;
    const char* y;
    int posX, posY;
    bool known;
  };
  // Each axis is checked on its own: an out-of-range or unparsable X becomes -32000 while Y is
  // kept, and PositionKnown is true only when both axes are known.
  const Case cases[] = {
      {"100", "200", 100, 200, true},    {"1280", "994", 1280, 994, true},
      {"1281", "200", -32000, 200, false}, {"100", "-5", 100, -32000, false},
      {"abc", "200", -32000, 200, false},
  };
  for (const Case& c : cases) {
    Ini ini{{{"PlayerWindow", "PosX"}, c.x}, {{"PlayerWindow", "PosY"}, c.y}};
    WindowSettings w = ClampedToWorkArea(ReadWindowSettings(Lookup(ini)), area);
    EXPECT_EQ(w.posX, c.posX) << c.x;
    EXPECT_EQ(w.posY, c.posY) << c.y;
    EXPECT_EQ(PositionKnown(w), c.known);
  }
  EXPECT_EQ(WindowSettingsEntries(10, 20, true, area),
            (std::vector<IniEntry>{{"PlayerWindow", "PosX", "10"},
                                   {"PlayerWindow", "PosY", "20"},
                                   {"PlayerWindow", "AlwaysOnTop", "on"}}));
  // An unknown position writes only the AlwaysOnTop entry.
  EXPECT_EQ(WindowSettingsEntries(-32000, -32000, false, area),
            (std::vector<IniEntry>{{"PlayerWindow", "AlwaysOnTop", "off"}}));
  // Y 2000 lies outside the area, so the position is left out and one entry remains.
  EXPECT_EQ(WindowSettingsEntries(10, 2000, false, area).size(), 1u);
}

}  // namespace
}  // namespace kvl::player
