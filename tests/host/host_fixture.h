// A host for tests: a private plug-in directory filled with chosen test
// plug-ins, an INI file, and the messages the host shows captured.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "host/plugins/reporting.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

class CapturingSink : public host::ReportSink {
 public:
  void Show(host::Severity severity, const std::string& text) override {
    (severity == host::Severity::Warning ? warnings : errors).push_back(text);
  }
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};

class TestHost {
 public:
  // `plugins` are file names of shipped plug-ins (taken from dist) or of
  // test plug-ins (taken from the test-plug-in directory).
  explicit TestHost(const std::vector<std::string>& plugins, bool load = true);
  ~TestHost();

  void Load();
  host::PluginManager& Plugins() { return *plugins_; }
  CapturingSink& Messages() { return sink_; }
  const TempDir& Dir() const { return dir_; }
  const std::string& IniPath() const { return ini_; }

 private:
  TempDir dir_;
  std::string ini_;
  CapturingSink sink_;
  std::unique_ptr<host::PluginManager> plugins_;
};

// A zero-filled node as a plug-in would return it, completed by the test.
PlaylistNode* NewNode(const char* audioType, const char* resourceType, const std::string& path,
                      const char* dataString, DWORD start, DWORD length);

}  // namespace kvl::test
