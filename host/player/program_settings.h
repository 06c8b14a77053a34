// KVL's program-wide settings, their defaults and how they are read from
// and written to the INI texts. Platform-free: the Windows side supplies
// the INI access, the CD drives and the system's priorities.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/player/player_engine_settings.h"

namespace kvl::player {

// A choice key: its names and the command numbers they are held as.
struct Choice {
  const char* name;
  int value;
};

inline constexpr Choice kRepeatChoices[] = {{"off", 1023}, {"one", 1024}, {"all", 1025}};
inline constexpr Choice kDropChoices[] = {
    {"off", 1115}, {"ask", 1116}, {"add", 1117}, {"scan", 1118}, {"load", 1119}};
inline constexpr Choice kPlaylistTypeChoices[] = {{"dialog", 1127}, {"window", 1128}};
inline constexpr Choice kMultiSaveChoices[] = {
    {"ask_filename", 1082}, {"ask_template", 1083}, {"use_template", 1084}};

inline constexpr int kDropOff = 1115;
inline constexpr int kDropAsk = 1116;
inline constexpr int kPlaylistWindowType = 1128;
inline constexpr int kAskTemplate = 1083;
inline constexpr int kUnknownWindowPos = -32000;

// The file-name template and wave format tag used for saving.
struct SaveTemplate {
  std::string dir = ".\\Saved\\";
  std::string fileTitle = "<AFTitle>";
  std::string fileExt = "<Default>";
  uint32_t waveTag = 1;
};

struct ProgramSettings {
  PlaybackSettings playback;
  bool autoLoad = true;
  bool autoPlay = false;
  bool noTime = true;
  bool treatCd = true;
  bool putCd = true;
  int cdDrive = 0;
  int dropSupport = kDropAsk;
  int playlistType = kPlaylistWindowType;
  bool timeElapsed = true;
  bool easyMove = true;
  uint32_t priorityClass = 32;
  int mainPriority = 0;
  int multiSaveFileName = kAskTemplate;
  SaveTemplate defaults;  // DefTemplate* and MultiConvertWaveTag
  SaveTemplate working;   // the template in use, started as a copy of the defaults
};

// The play window's own keys, read at its creation and written at its end.
struct WindowSettings {
  int posX = kUnknownWindowPos;
  int posY = kUnknownWindowPos;
  bool alwaysOnTop = false;
};

// The text of a key, or nothing when the key is missing.
using IniLookup = std::function<std::optional<std::string>(std::string_view section,
                                                           std::string_view key)>;

struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
  bool operator==(const IniEntry&) const = default;
};

// Value rules: a missing key gives the default; a switch is off only for
// "off" in any letter case; a choice must match one of its names exactly;
// a number must be a decimal integer.
bool ReadSwitch(const std::optional<std::string>& text, bool fallback);
int ReadChoice(const std::optional<std::string>& text, std::span<const Choice> choices,
               int fallback);
long ReadNumber(const std::optional<std::string>& text, long fallback);
const char* ChoiceName(std::span<const Choice> choices, int value);

// The extension template as read: a text that is not empty, not
// "<Default>" and has no leading "." gets one.
std::string NormalisedExtension(std::string_view text);

// DefTemplateFileExt is read into 20 bytes: 19 characters and the end.
inline constexpr size_t kTemplateExtSize = 20;

// Every key ReadSettings reads, except the plug-in directories and the
// multiple-plug-in switches (the host core reads those). `cdDriveCount` is
// the number of CD drives present; a CDDrive index beyond them becomes 0.
ProgramSettings ReadProgramSettings(const IniLookup& ini, int cdDriveCount);

// The entries WriteSettings writes for what ReadProgramSettings reads, in
// that order. The Windows side adds the plug-in keys.
std::vector<IniEntry> ProgramSettingsEntries(const ProgramSettings& settings);

WindowSettings ReadWindowSettings(const IniLookup& ini);

struct WorkArea {
  int left, top, right, bottom;
};

// A position is used only inside the work area (left <= x <= right,
// top <= y <= bottom); otherwise it counts as unknown.
WindowSettings ClampedToWorkArea(WindowSettings window, const WorkArea& area);
bool PositionKnown(const WindowSettings& window);
// The entries written at the end: PosX and PosY only when both lie in the
// work area, then AlwaysOnTop.
std::vector<IniEntry> WindowSettingsEntries(int left, int top, bool alwaysOnTop,
                                            const WorkArea& area);

}  // namespace kvl::player
