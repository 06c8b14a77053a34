/*
 * Runs plug-ins from a scratch directory for tests. The constructor copies rawfile.dll and the
 * named plug-ins, writes the given ini text and loads everything; Audio and Plain then look up
 * loaded plug-ins by type name. Node, ProbeFile and ProbeAt build or probe playlist nodes over
 * files written with File. OpenedItem opens a node and drains Decode, and ReadWaveContents parses
 * RIFF output. The destructor calls Unload as well.
 */
#include "plugins/audio/frame/tests/plugin_test_host.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/plugins/node_stream.h"
#include "plugins/common/little_endian.h"
#include "plugins/audio/frame/tests/probe_window.h"

namespace kvl::test {

PluginTestHost::PluginTestHost(const std::vector<std::string>& dlls, const std::string& iniText) {
  std::string pluginDir = pluginDir_ = dir_.Subdir("plugins");
  iniText_ = iniText;
  // rawfile.dll is copied even when the list leaves it out.
  CopyFiles(DistDir() + "Plugins\\", pluginDir, {"rawfile.dll"});
  for (const std::string& dll : dlls) {
    // Shipped plug-ins come from the distribution, test-only ones from the
    // build tree.
    bool shipped = GetFileAttributesA((DistDir() + "Plugins\\" + dll).c_str()) != INVALID_FILE_ATTRIBUTES;
    CopyFiles(shipped ? DistDir() + "Plugins\\" : TestPluginDir(), pluginDir, {dll});
  }
  iniPath_ = dir_.File("kvl.ini");
  WriteFileText(iniPath_, iniText);
  // Both directories name the one folder, as in the ini that Kvlcli writes.
  plugins_.SetDirectories(pluginDir, pluginDir);
  plugins_.LoadAll({nullptr, iniPath_.c_str()});
}

PluginTestHost::~PluginTestHost() { Unload(); }

ProcessResult PluginTestHost::Kvlcli(const std::string& args) const {
  std::string ini = dir_.File("kvlcli.ini");
  // The plug-in directories come first and the test's own ini text follows, so the command-line
  // program sees the same options as the loaded plug-ins.
  WriteFileText(ini, "[PluginDirectories]\r\nAFPlugins=" + pluginDir_ + "\r\nRFPlugins=" + pluginDir_ + "\r\n" + iniText_);
  return RunProcess("\"" + DistDir() + "kvlcli.exe\" --ini \"" + ini + "\" " + args);
}

void PluginTestHost::Unload() { plugins_.UnloadAll(); }

AudioFilePlugin& PluginTestHost::Audio(const char* typeName) const {
  AudioFilePlugin* plugin = plugins_.FindAudioPlugin(typeName);
  // Throws rather than returning null, so a missing plug-in fails the test at once.
  if (plugin == nullptr) throw std::runtime_error(std::string("no audio plug-in ") + typeName);
  return *plugin;
}

ResourceFilePlugin& PluginTestHost::Plain() const { return *plugins_.FindResourcePlugin("PLAIN"); }

std::string IniText(const std::string& iniPath, const char* section, const char* key) {
  char text[256] = {};
  GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, iniPath.c_str());
  return text;
}

std::string PluginTestHost::File(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::string path = dir_.File(name);
  WriteFileBytes(path, bytes);
  return path;
}

NodePtr PluginTestHost::Node(const char* typeName, const std::string& path, DWORD start, DWORD length) const {
  // GPTR zero-fills the node, so fields not set below are zero and strings are empty.
  NodePtr node(static_cast<PlaylistNode*>(GlobalAlloc(GPTR, sizeof(PlaylistNode))));
  node->AudioPlugin = &Audio(typeName);
  node->ResourcePlugin = &Plain();
  // Copying at most size - 1 bytes keeps the zero left by GPTR in the last byte, so a long name is
  // cut but stays terminated.
  std::strncpy(node->AudioType, typeName, sizeof node->AudioType - 1);
  std::strncpy(node->ResourceType, "PLAIN", sizeof node->ResourceType - 1);
  std::strncpy(node->ResourceName, path.c_str(), sizeof node->ResourceName - 1);
  node->Start = start;
  node->Length = length;
  node->Time = -1;
  return node;
}

NodePtr PluginTestHost::ProbeFile(AudioFilePlugin& plugin, const std::string& path) const {
  // The window spans the whole file, from offset 0 with length 0xFFFFFFFF; it is closed right
  // after the probe, and the caller owns the returned node.
  NodeStream* stream = host::OpenWindow(&Plain(), path.c_str(), "", 0, 0xFFFFFFFF);
  if (stream == nullptr) return nullptr;
  NodePtr node(plugin.ProbeFile(stream, path.c_str(), ""));
  host::StreamClose(stream);
  return node;
}

PluginTestHost::ProbeAtResult PluginTestHost::ProbeAt(AudioFilePlugin& plugin, const std::string& path, DWORD index,
                                                      DWORD offset) const {
  ProbeAtResult result;
  ResourceHandle* handle = Plain().Open(path.c_str(), "");
  if (handle == nullptr) return result;
  ProbeWindow progress;
  // Preset to a marker value so a test can see whether ProbeAt wrote the next offset.
  result.next = 0xDEADBEEF;
  result.node.reset(plugin.ProbeAt(progress.Handle(), handle, index, offset, &result.next));
  // The texts are copied out before the progress window is destroyed on return.
  result.texts = progress.texts;
  Plain().Close(handle);
  return result;
}

OpenedItem::OpenedItem(AudioFilePlugin& plugin, PlaylistNode* node) : plugin_(plugin) {
  stream_ = host::StreamOpenNode(node);
  if (stream_ == nullptr) return;
  // Cleared so that error_ holds only what Open set; a quiet failure leaves it at 0.
  SetLastError(0);
  ok_ = plugin.Open(stream_, &rate, &channels, &bits) != FALSE;
  error_ = GetLastError();
}

OpenedItem::~OpenedItem() {
  if (stream_ == nullptr) return;
  // Skips the plug-in's Close when the test already called it through Close().
  if (!closed_) plugin_.Close(stream_);
  host::StreamClose(stream_);
}

BOOL OpenedItem::Close() {
  closed_ = true;
  return plugin_.Close(stream_);
}

std::vector<uint8_t> OpenedItem::DecodeAll(DWORD block) {
  std::vector<uint8_t> pcm;
  std::vector<uint8_t> buffer(block);
  // The guard ends the loop for a decoder that never returns 0.
  for (int guard = 0; guard < 1000000; ++guard) {
    LONG position = 0;
    DWORD n = plugin_.Decode(stream_, buffer.data(), block, &position);
    EXPECT_EQ(position, -1);
    if (n == 0) break;
    EXPECT_LE(n, block);
    pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + n);
  }
  return pcm;
}

WaveContents ReadWaveContents(const std::vector<uint8_t>& file) {
  WaveContents wave;
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0) return wave;
  size_t at = 12;
  // Each chunk has an 8-byte header holding its id and little-endian size. available is cut to the
  // end of the file, so a truncated chunk yields what is there.
  while (at + 8 <= file.size()) {
    uint32_t size = common::LoadLe32(&file[at + 4]);
    const uint8_t* body = &file[at + 8];
    size_t available = std::min<size_t>(size, file.size() - at - 8);
    // bits sits at offset 14, so at least 16 bytes are needed; a later fmt or data chunk
    // overwrites an earlier one.
    if (std::memcmp(&file[at], "fmt ", 4) == 0 && available >= 16) {
      wave.tag = common::LoadLe16(body);
      wave.channels = common::LoadLe16(body + 2);
      wave.rate = common::LoadLe32(body + 4);
      wave.bits = common::LoadLe16(body + 14);
    } else if (std::memcmp(&file[at], "data", 4) == 0) {
      wave.data.assign(body, body + available);
    }
    // Odd sizes carry a pad byte: a chunk of size 5 at offset 12 puts the next one at 12 + 8 + 5 +
    // 1 = 26.
    at += 8 + size + (size & 1);
  }
  return wave;
}

}  // namespace kvl::test
