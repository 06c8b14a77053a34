/*
 * Converts the program's INI text to settings and back. ReadProgramSettings asks an IniLookup for
 * each section and key and falls back to a default when a key is missing or unreadable, and
 * ProgramSettingsEntries writes the same keys in the units they are read in. The window functions
 * do the same for the play window's position and always-on-top switch, dropping any coordinate
 * outside the work area. The readers share helpers for switches, numbers, name tables and bounded
 * text.
 */
#include "host/player/program_settings.h"

#include <algorithm>

#include "host/plugins/ini_rules.h"
#include "host/plugins/text_fields.h"

namespace kvl::player {

namespace {

// The playback buffer's range in kilobytes, as the options dialog offers it.
constexpr long kMinBufferKb = 20;
constexpr long kMaxBufferKb = 2048;

// Only ASCII letters are folded, and other bytes must match exactly. Strings of different lengths
// are never equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Unsigned keys: a negative text is as unreadable as a non-numeric one.
uint32_t ReadUnsigned(const std::optional<std::string>& text, uint32_t fallback) {
  // ReadNumber already gives the fallback for a missing or non-numeric text, and the check after
  // it does the same for a negative value: "-5" reads as the fallback, not as a wrapped large
  // number.
  long value = ReadNumber(text, static_cast<long>(fallback));
  if (value < 0 || static_cast<unsigned long>(value) > 0xFFFFFFFFul) return fallback;
  return static_cast<uint32_t>(value);
}

std::string Text(const std::optional<std::string>& text, std::string_view fallback,
                 size_t size = 260) {
  // The fallback is cut as well, keeping at most size - 1 characters (259 with the default of
  // 260).
  std::string value = text ? *text : std::string(fallback);
  if (value.size() > size - 1) value.resize(size - 1);
  return value;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

bool ReadSwitch(const std::optional<std::string>& text, bool fallback) {
  return text ? host::SwitchIsOn(*text) : fallback;
}

// The name must match exactly, case included, and the first entry whose name matches wins. An
// unknown name gives the fallback, just as a missing one does.
int ReadChoice(const std::optional<std::string>& text, std::span<const Choice> choices,
               int fallback) {
  if (!text) return fallback;
  for (const Choice& choice : choices) {
    if (*text == choice.name) return choice.value;
  }
  return fallback;
}

long ReadNumber(const std::optional<std::string>& text, long fallback) {
  if (!text) return fallback;
  std::optional<long> value = host::ParseInteger(*text);
  return value ? *value : fallback;
}

// A value that is not in the table is written as the first entry's name, so reading it back gives
// that entry's value.
const char* ChoiceName(std::span<const Choice> choices, int value) {
  for (const Choice& choice : choices) {
    if (choice.value == value) return choice.name;
  }
  return choices.front().name;
}

// "mp3" becomes ".mp3". ".wav", an empty text and "<Default>" are kept as they are.
std::string NormalisedExtension(std::string_view text) {
  if (text.empty() || text == "<Default>" || text.front() == '.') return std::string(text);
  return "." + std::string(text);
}

ProgramSettings ReadProgramSettings(const IniLookup& ini, int cdDriveCount) {
  ProgramSettings s;
  PlaybackSettings& p = s.playback;
  p.deviceId = static_cast<int>(ReadNumber(ini("Playback", "WaveDeviceID"), -1));
  // The key is in kilobytes: 4096 clamps to 2048 (2097152 bytes), 5 clamps to 20 (20480 bytes),
  // and an unreadable text gives 256 (262144 bytes).
  long bufferKb = std::clamp(ReadNumber(ini("Playback", "BufferSize"), 256), kMinBufferKb,
                             kMaxBufferKb);
  p.bufferSize = static_cast<uint32_t>(bufferKb) * 1024;
  p.playNext = ReadSwitch(ini("Playlist", "PlayNext"), true);
  p.repeat = ReadChoice(ini("Playlist", "Repeat"), kRepeatChoices, kRepeatAll);
  p.shuffle = ReadSwitch(ini("Playlist", "Shuffle"), false);
  p.introScan = ReadSwitch(ini("Playlist", "IntroScan"), false);
  uint32_t introSeconds = ReadUnsigned(ini("Playlist", "IntroScanLength"), 10);
  // The key is in seconds: 10 becomes 10000 ms. Anything above 4294967 seconds saturates at the
  // largest uint32_t instead of wrapping.
  p.introScanLengthMs = introSeconds > 0xFFFFFFFFu / 1000 ? 0xFFFFFFFFu : introSeconds * 1000;
  s.autoLoad = ReadSwitch(ini("Playlist", "AutoLoad"), true);
  s.autoPlay = ReadSwitch(ini("Playlist", "AutoPlay"), false);
  s.noTime = ReadSwitch(ini("Playlist", "NoTime"), true);
  s.treatCd = ReadSwitch(ini("Playlist", "TreatCD"), true);
  s.putCd = ReadSwitch(ini("Playlist", "PutCD"), true);
  long cdDrive = ReadNumber(ini("Playlist", "CDDrive"), 0);
  // With no CD drives (a count of 0), every stored index reads as 0.
  s.cdDrive = cdDrive >= 0 && cdDrive < cdDriveCount ? static_cast<int>(cdDrive) : 0;
  s.dropSupport = ReadChoice(ini("Playlist", "DropSupport"), kDropChoices, kDropAsk);
  s.playlistType =
      ReadChoice(ini("Playlist", "PlaylistType"), kPlaylistTypeChoices, kPlaylistWindowType);
  std::optional<std::string> timeMode = ini("PlayerWindow", "TimeMode");
  // A missing TimeMode means elapsed. Any other text, in any case, means remaining.
  s.timeElapsed = !timeMode || EqualsIgnoringCase(*timeMode, "elapsed");
  s.easyMove = ReadSwitch(ini("PlayerWindow", "EasyMove"), true);
  s.priorityClass = ReadUnsigned(ini("Priority", "PriorityClass"), 32);
  s.mainPriority = static_cast<int>(ReadNumber(ini("Priority", "MainPriority"), 0));
  p.playbackPriority = static_cast<int>(ReadNumber(ini("Priority", "PlaybackPriority"), 0));
  s.multiSaveFileName =
      ReadChoice(ini("Saving", "MultiSaveFileName"), kMultiSaveChoices, kAskTemplate);
  SaveTemplate& d = s.defaults;
  // The text is cut to length first, then given its trailing backslash.
  d.dir = host::WithTrailingBackslash(Text(ini("Saving", "DefTemplateDir"), ".\\Saved\\"));
  d.fileTitle = Text(ini("Saving", "DefTemplateFileTitle"), "<AFTitle>");
  d.fileExt = NormalisedExtension(Text(ini("Saving", "DefTemplateFileExt"), "<Default>", kTemplateExtSize));
  d.waveTag = ReadUnsigned(ini("Saving", "MultiConvertWaveTag"), 1);
  // The working template starts as a copy of the defaults. Only the defaults are written back.
  s.working = s.defaults;
  return s;
}

std::vector<IniEntry> ProgramSettingsEntries(const ProgramSettings& s) {
  const PlaybackSettings& p = s.playback;
  auto n = [](long long v) { return std::to_string(v); };
  // Units mirror the reader. The buffer size goes out in kilobytes (262144 bytes gives "256"), and
  // the intro scan length goes out in whole seconds, truncated (10500 ms gives "10").
  return {
      {"Playback", "WaveDeviceID", n(p.deviceId)},
      {"Playback", "BufferSize", n(p.bufferSize / 1024)},
      {"Playlist", "PlayNext", OnOff(p.playNext)},
      {"Playlist", "Repeat", ChoiceName(kRepeatChoices, p.repeat)},
      {"Playlist", "Shuffle", OnOff(p.shuffle)},
      {"Playlist", "IntroScan", OnOff(p.introScan)},
      {"Playlist", "IntroScanLength", n(p.introScanLengthMs / 1000)},
      {"Playlist", "AutoLoad", OnOff(s.autoLoad)},
      {"Playlist", "AutoPlay", OnOff(s.autoPlay)},
      {"Playlist", "NoTime", OnOff(s.noTime)},
      {"Playlist", "TreatCD", OnOff(s.treatCd)},
      {"Playlist", "PutCD", OnOff(s.putCd)},
      {"Playlist", "CDDrive", n(s.cdDrive)},
      {"Playlist", "DropSupport", ChoiceName(kDropChoices, s.dropSupport)},
      {"Playlist", "PlaylistType", ChoiceName(kPlaylistTypeChoices, s.playlistType)},
      {"PlayerWindow", "TimeMode", s.timeElapsed ? "elapsed" : "remaining"},
      {"PlayerWindow", "EasyMove", OnOff(s.easyMove)},
      {"Priority", "PriorityClass", n(s.priorityClass)},
      {"Priority", "MainPriority", n(s.mainPriority)},
      {"Priority", "PlaybackPriority", n(p.playbackPriority)},
      {"Saving", "MultiSaveFileName", ChoiceName(kMultiSaveChoices, s.multiSaveFileName)},
      {"Saving", "DefTemplateDir", s.defaults.dir},
      {"Saving", "DefTemplateFileTitle", s.defaults.fileTitle},
      {"Saving", "DefTemplateFileExt", s.defaults.fileExt},
      {"Saving", "MultiConvertWaveTag", n(s.defaults.waveTag)},
  };
}

WindowSettings ReadWindowSettings(const IniLookup& ini) {
  WindowSettings w;
  // A missing or unreadable coordinate becomes kUnknownWindowPos, so PositionKnown fails for it.
  w.posX = static_cast<int>(ReadNumber(ini("PlayerWindow", "PosX"), kUnknownWindowPos));
  w.posY = static_cast<int>(ReadNumber(ini("PlayerWindow", "PosY"), kUnknownWindowPos));
  w.alwaysOnTop = ReadSwitch(ini("PlayerWindow", "AlwaysOnTop"), false);
  return w;
}

WindowSettings ClampedToWorkArea(WindowSettings window, const WorkArea& area) {
  // Edges count as inside. Each coordinate is checked on its own, so one out of range is enough to
  // make the position unknown as a whole.
  if (window.posX < area.left || window.posX > area.right) window.posX = kUnknownWindowPos;
  if (window.posY < area.top || window.posY > area.bottom) window.posY = kUnknownWindowPos;
  return window;
}

bool PositionKnown(const WindowSettings& window) {
  return window.posX != kUnknownWindowPos && window.posY != kUnknownWindowPos;
}

std::vector<IniEntry> WindowSettingsEntries(int left, int top, bool alwaysOnTop,
                                            const WorkArea& area) {
  std::vector<IniEntry> entries;
  // PosX and PosY are written only together, and only when both lie in the work area. AlwaysOnTop
  // is written in every case.
  if (left >= area.left && left <= area.right && top >= area.top && top <= area.bottom) {
    entries.push_back({"PlayerWindow", "PosX", std::to_string(left)});
    entries.push_back({"PlayerWindow", "PosY", std::to_string(top)});
  }
  entries.push_back({"PlayerWindow", "AlwaysOnTop", OnOff(alwaysOnTop)});
  return entries;
}

}  // namespace kvl::player
