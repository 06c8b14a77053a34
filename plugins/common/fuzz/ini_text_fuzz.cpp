// The settings-file reader and writer on arbitrary text: the text reads back
// unchanged, every lookup ends, a key written with plain names reads back as
// written (also from the text written), and a deleted key no longer reads
// as the value unless the file held it elsewhere. The first byte picks the
// names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "plugins/common/ini_text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const char* const kNames[] = {"S", "Playback", "k", "BufferSize", "a"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* section = kNames[data[0] % 5];
  const char* key = kNames[(data[0] / 5) % 5];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  kvl::common::IniText ini(text);
  Check(ini.Text() == text);
  ini.GetString(section, key, "d", 1 + data[0] % 40);
  ini.GetInt(section, key, 7);
  ini.SectionLines(section);
  ini.SectionNames();
  ini.SetString(section, key, "value");
  Check(ini.GetString(section, key, nullptr, 260) == "value");
  kvl::common::IniText again(ini.Text());
  Check(again.GetString(section, key, nullptr, 260) == "value");
  again.SetString(section, key, nullptr);
  Check(again.GetString(section, key, "d", 260) != "value" || again.Text().find("value") != std::string::npos);
  again.DeleteSection(section);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomSeedCount() { return 1; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t, uint8_t* out, size_t capacity) {
  static const char kSeed[] = "\x06[Playback]\r\nBufferSize = \"256\"\r\n; note\r\n\r\n[S]\nk=v\n";
  size_t n = sizeof kSeed - 1 < capacity ? sizeof kSeed - 1 : capacity;
  std::memcpy(out, kSeed, n);
  return n;
}
