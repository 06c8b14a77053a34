/*
 * Loads one archive plug-in DLL into a test host and gives tests its resource entry points. List
 * turns an entry chain into names and frees it, ReadMember opens, reads, checks and closes one
 * member, and ArchiveIni builds the INI text for one section.
 */
#include "plugins/resource/frame/tests/archive_dll.h"

#include <gtest/gtest.h>

namespace kvl::test {

ArchiveDll::ArchiveDll(const std::string& dll, const std::string& ini) : host_({dll}, ini) {
  const host::PluginList& loaded = host_.Plugins().ResourcePlugins();
  EXPECT_NE(loaded.Head, nullptr) << dll;
  // When no plug-in loaded, d_ stays unset and the failed EXPECT reports the DLL.
  if (loaded.Head == nullptr) return;
  d_ = loaded.Head->Resource();
  if (ini.empty()) d_->IniPath = nullptr;
}

std::vector<std::string> ArchiveDll::List(const std::string& path, bool* listed) const {
  std::vector<std::string> names;
  ArchiveEntry* chain = d_->ListEntries(path.c_str());
  // `listed` tells a null chain (cancelled, or nothing picked) apart from an empty name list.
  if (listed != nullptr) *listed = chain != nullptr;
  for (ArchiveEntry* e = chain; e != nullptr; e = e->Next) names.push_back(e->Name);
  // FreeEntries is called and expected to succeed even when the chain is null.
  EXPECT_TRUE(d_->FreeEntries(chain));
  return names;
}

std::vector<uint8_t> ArchiveDll::ReadMember(const std::string& path, const std::string& name, bool* opened,
                                            DWORD* error) const {
  // The error code is cleared first, so `error` shows only what Open set.
  SetLastError(0);
  ResourceHandle* h = d_->Open(path.c_str(), name.c_str());
  if (opened != nullptr) *opened = h != nullptr;
  if (h == nullptr) {
    if (error != nullptr) *error = GetLastError();
    return {};
  }
  EXPECT_EQ(h->Plugin, d_);
  EXPECT_EQ(d_->Tell(h), 0u);
  std::vector<uint8_t> bytes;
  uint8_t block[4096];
  DWORD got = 0;
  while (d_->Read(h, block, sizeof block, &got) && got != 0) bytes.insert(bytes.end(), block, block + got);
  EXPECT_EQ(bytes.size(), d_->GetSize(h));
  EXPECT_TRUE(d_->Close(h));
  return bytes;
}

std::string ArchiveIni(const char* section, bool askSelect, bool addIndex) {
  // Lines end in CRLF under one section header. The "off" values are written as "OFF" and "Off".
  return std::string("[") + section + "]\r\nAskSelect=" + (askSelect ? "on" : "OFF") +
         "\r\nAddIndex=" + (addIndex ? "on" : "Off") + "\r\n";
}

}  // namespace kvl::test
