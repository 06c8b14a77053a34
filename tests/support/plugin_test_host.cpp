/*
 * Sets up a throwaway plug-in environment in a temporary directory and wraps the host's plug-in
 * manager and probe functions for tests. The constructor copies each named DLL, then writes the
 * INI text and points the manager at the copied folder; the destructor unloads the plug-ins.
 * Lookups of audio and plain-file plug-ins throw when a plug-in is missing, so the node and probe
 * helpers can work with references. Nodes are GlobalAlloc blocks, owned by NodePtr or freed by the
 * caller.
 */
#include "tests/support/plugin_test_host.h"

#include <cstring>
#include <stdexcept>

#include "host/plugins/node_opening.h"
#include "host/plugins/node_stream.h"
#include "host/plugins/probe_rounds.h"
#include "host/plugins/text_fields.h"
#include "tests/support/probe_window.h"

namespace kvl::test {

PluginTestHost::PluginTestHost(const std::vector<std::string>& plugins, const std::string& iniText, Loading loading)
    : iniPath_(dir_.File("KVL.ini")), pluginDir_(dir_.Subdir("Plugins")), iniText_(iniText) {
  std::string shipped = DistDir() + "Plugins\\";
  for (const std::string& name : plugins) {
    // This is decided per name: a shipped DLL wins over a test plug-in of the same name.
    CopyFiles(FileExists(shipped + name) ? shipped : TestPluginDir(), pluginDir_, {name});
  }
  if (!iniText.empty()) WriteFileText(iniPath_, iniText);
  // The same folder is given for both directories the manager takes.
  plugins_.SetDirectories(pluginDir_, pluginDir_);
  if (loading == Loading::kNow) Load();
}

PluginTestHost::~PluginTestHost() { Unload(); }

// The INI path is the second member of the structure LoadAll takes; the first stays null.
void PluginTestHost::Load() { plugins_.LoadAll({nullptr, iniPath_.c_str()}); }

void PluginTestHost::Unload() { plugins_.UnloadAll(); }

AudioFilePlugin& PluginTestHost::Audio(const char* typeName) const {
  AudioFilePlugin* plugin = plugins_.FindAudioPlugin(typeName);
  if (plugin == nullptr) throw std::runtime_error(std::string("no audio plug-in ") + typeName);
  return *plugin;
}

ResourceFilePlugin& PluginTestHost::Plain() const {
  ResourceFilePlugin* plugin = plugins_.FindResourcePlugin("PLAIN");
  if (plugin == nullptr) throw std::runtime_error("no plain-file plug-in");
  return *plugin;
}

std::string PluginTestHost::File(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::string path = dir_.File(name);
  WriteFileBytes(path, bytes);
  return path;
}

NodePtr PluginTestHost::Node(const char* typeName, const std::string& path, DWORD start, DWORD length) const {
  NodePtr node(NewNode(typeName, "PLAIN", path, "", start, length));
  node->AudioPlugin = &Audio(typeName);
  node->ResourcePlugin = &Plain();
  return node;
}

PlaylistNode* PluginTestHost::ProbedNode(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = File(name, bytes);
  PlaylistNode* found = nullptr;
  host::ProbeProgress progress;
  // Each node the plug-ins offer for the file is bound and given Time -1; only the first is kept,
  // and the rest are freed at once.
  host::OfferFile(plugins_, {}, path.c_str(), progress, [&](PlaylistNode* node) {
    host::BindNodePlugins(plugins_, node);
    node->Time = -1;
    if (found == nullptr) {
      found = node;
    } else {
      GlobalFree(node);
    }
  });
  return found;
}

NodePtr PluginTestHost::ProbeFile(AudioFilePlugin& plugin, const std::string& path) const {
  // Offset 0 and length 0xFFFFFFFF are the same values Node uses by default for the whole file.
  NodeStream* stream = host::OpenWindow(&Plain(), path.c_str(), "", 0, 0xFFFFFFFF);
  if (stream == nullptr) return nullptr;
  NodePtr node(plugin.ProbeFile(stream, path.c_str(), ""));
  // The stream is closed once the probe returns, and the node it made is kept.
  host::StreamClose(stream);
  return node;
}

PluginTestHost::ProbeAtResult PluginTestHost::ProbeAt(AudioFilePlugin& plugin, const std::string& path, DWORD index,
                                                      DWORD offset) const {
  ProbeAtResult result;
  ResourceHandle* handle = Plain().Open(path.c_str(), "");
  if (handle == nullptr) return result;
  ProbeWindow progress;
  // Preset to 0xDEADBEEF, so a `next` the plug-in never set shows up as that value.
  result.next = 0xDEADBEEF;
  result.node.reset(plugin.ProbeAt(progress.Handle(), handle, index, offset, &result.next));
  // The texts are copied out before the progress window is destroyed at the end of the scope.
  result.texts = progress.texts;
  Plain().Close(handle);
  return result;
}

ProcessResult PluginTestHost::Kvlcli(const std::string& args) const {
  std::string ini = dir_.File("kvlcli.ini");
  // kvlcli's own INI file starts with a PluginDirectories section that names the test plug-in
  // folder for both keys, followed by the host's INI text.
  WriteFileText(ini, "[PluginDirectories]\r\nAFPlugins=" + pluginDir_ + "\r\nRFPlugins=" + pluginDir_ + "\r\n" + iniText_);
  return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini + "\" " + args);
}

PlaylistNode* NewNode(const char* audioType, const char* resourceType, const std::string& path,
                      const char* dataString, DWORD start, DWORD length) {
  // GPTR gives zeroed fixed memory, so every field not set here is zero.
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

std::string IniText(const std::string& iniPath, const char* section, const char* key) {
  char text[256] = {};
  // "<missing>" is the default text when the key or the file is absent; the value is cut to 255
  // characters.
  GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, iniPath.c_str());
  return text;
}

}  // namespace kvl::test
