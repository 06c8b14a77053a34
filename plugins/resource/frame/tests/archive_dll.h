// One archive plug-in DLL loaded from dist for a test, with a private INI
// file that sets its options before Init.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "plugin/kvl_plugin.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

class ArchiveDll {
 public:
  // `ini` is the text of the INI file ("" for none: Init sees no INI path).
  ArchiveDll(const std::string& dll, const std::string& ini);
  ~ArchiveDll();
  ArchiveDll(const ArchiveDll&) = delete;
  ArchiveDll& operator=(const ArchiveDll&) = delete;

  ResourceFilePlugin* operator->() const { return d_; }
  const TempDir& Dir() const { return dir_; }
  std::string IniPath() const { return dir_.File("KVL.ini"); }

  // The names ListEntries returns (the chain freed again); `listed` tells
  // whether a chain came back at all.
  std::vector<std::string> List(const std::string& path, bool* listed = nullptr) const;
  // The whole member read through Open/Read/Close; `opened` false and the
  // last error in `error` when Open fails.
  std::vector<uint8_t> ReadMember(const std::string& path, const std::string& name, bool* opened = nullptr,
                                  DWORD* error = nullptr) const;

 private:
  TempDir dir_;
  std::string iniPath_;
  HMODULE module_ = nullptr;
  ResourceFilePlugin* d_ = nullptr;
};

// INI text for a plug-in's section.
std::string ArchiveIni(const char* section, bool askSelect, bool addIndex);

}  // namespace kvl::test
