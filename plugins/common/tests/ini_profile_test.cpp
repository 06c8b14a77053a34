// The settings-file cases through the system's own profile functions: the
// reference the platform-free IniText is held to (ini_text_test.cpp runs
// the same table).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "plugins/common/tests/ini_cases.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {
namespace {

// Joins the zero-separated lines of a section, or the section names, with '|'.
std::string Joined(const char* lines, DWORD n) {
  std::string joined;
  for (DWORD i = 0; i < n; ++i) joined += lines[i] != '\0' ? lines[i] : '|';
  if (!joined.empty() && joined.back() == '|') joined.pop_back();
  return joined;
}

std::string Read(const IniCase& c, const std::string& path) {
  switch (c.kind) {
    case IniReadKind::kString: {
      std::string buffer(c.size + 8, '\x7F');
      DWORD n = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer.data(), c.size, path.c_str());
      EXPECT_EQ(n, std::string(buffer.c_str()).size()) << "returned count";
      return buffer.c_str();
    }
    case IniReadKind::kInt:
      return std::to_string(int(GetPrivateProfileIntA(c.section, c.key, c.int_default, path.c_str())));
    case IniReadKind::kSection: {
      char lines[4096] = {};
      return Joined(lines, GetPrivateProfileSectionA(c.section, lines, sizeof lines, path.c_str()));
    }
    case IniReadKind::kSectionNames: {
      char names[4096] = {};
      return Joined(names, GetPrivateProfileSectionNamesA(names, sizeof names, path.c_str()));
    }
  }
  return {};
}

TEST(IniProfile, TheSystemsFunctionsPassTheTable) {
  for (const IniCase& c : IniCases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = dir.File("KVL.ini");
    if (c.file != nullptr) WriteFileText(path, c.file);
    for (const IniWrite& w : c.writes) WritePrivateProfileStringA(w.section, w.key, w.value, path.c_str());
    EXPECT_EQ(Read(c, path), c.expected);
  }
}

}  // namespace
}  // namespace kvl::test
