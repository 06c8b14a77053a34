/*
 * Sets up a TestHost: each named plug-in is copied into a private Plugins folder, preferring the
 * shipped copy in dist, the plug-in manager is pointed there, reports go to the capturing sink,
 * and plug-ins load unless told not to. NewNode builds a playlist node as a plug-in would.
 */
#include "tests/host/host_fixture.h"

#include <gtest/gtest.h>

#include "host/plugins/text_fields.h"

namespace kvl::test {

TestHost::TestHost(const std::vector<std::string>& plugins, bool load)
    : ini_(dir_.File("KVL.ini")), plugins_(std::make_unique<host::PluginManager>()) {
  std::string pluginDir = dir_.Subdir("Plugins");
  for (const auto& name : plugins) {
    std::string shipped = DistDir() + "Plugins\\";
    std::string from = FileExists(shipped + name) ? shipped : TestPluginDir();
    CopyFiles(from, pluginDir, {name});
  }
  plugins_->SetDirectories(pluginDir, pluginDir);
  host::SetReportSink(&sink_);
  if (load) Load();
}

TestHost::~TestHost() {
  // The manager goes first so anything reported while it is destroyed still reaches sink_.
  plugins_.reset();
  host::SetReportSink(nullptr);
}

void TestHost::Load() { plugins_->LoadAll({nullptr, ini_.c_str()}); }

PlaylistNode* NewNode(const char* audioType, const char* resourceType, const std::string& path,
                      const char* dataString, DWORD start, DWORD length) {
  auto* node = static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode)));
  host::CopyToField(node->AudioType, audioType);
  host::CopyToField(node->ResourceType, resourceType);
  host::CopyToField(node->ResourceName, path);
  host::CopyToField(node->ResourceDataString, dataString);
  node->Start = start;
  node->Length = length;
  node->Time = -1;
  return node;
}

}  // namespace kvl::test
