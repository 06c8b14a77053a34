// One archive plug-in DLL loaded by the test host for a test, with a
// private INI file that sets its options before Init, and its members
// listed and read through its slots.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "plugin/kvl_plugin.h"
#include "tests/support/plugin_test_host.h"

namespace kvl::test {

class ArchiveDll {
 public:
  // `ini` is the text of the INI file ("" for none: the plug-in keeps no
  // INI path after Init).
  ArchiveDll(const std::string& dll, const std::string& ini);

  ResourceFilePlugin* operator->() const { return d_; }
  const TempDir& Dir() const { return host_.Dir(); }
  const std::string& IniPath() const { return host_.IniPath(); }

  // The names ListEntries returns (the chain freed again); `listed` tells
  // whether a chain came back at all.
  std::vector<std::string> List(const std::string& path, bool* listed = nullptr) const;
  // The whole member read through Open/Read/Close; `opened` false and the
  // last error in `error` when Open fails.
  std::vector<uint8_t> ReadMember(const std::string& path, const std::string& name, bool* opened = nullptr,
                                  DWORD* error = nullptr) const;

 private:
  PluginTestHost host_;
  ResourceFilePlugin* d_ = nullptr;
};

// INI text for a plug-in's section.
std::string ArchiveIni(const char* section, bool askSelect, bool addIndex);

}  // namespace kvl::test
