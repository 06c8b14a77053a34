// The slots every archive plug-in shares: settings, Config and About, the
// member list, and Open's search for a member. Config, About and the
// selection dialog show windows: Windows only; elsewhere those slots stay
// null and every listing takes all members.
#include <cstring>
#include <new>

#include "platform/last_error.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/entry_chain.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/frame/header_peek.h"
#include "plugins/resource/frame/index_cache.h"
#include "plugins/resource/frame/member_window.h"
#include "plugins/resource/frame/shared_archive.h"
#ifdef _WIN32
#include "plugins/common/config_dialog.h"
#include "plugins/common/dialogs.h"
#include "plugins/resource/frame/selection_dialog.h"
#endif

namespace kvl::archive {

namespace {

// Names listed members in directory order under the AddIndex setting; a failed Append stops the
// walk and the whole list is dropped rather than returned in part.
ArchiveEntry* ListAll(ByteReader& file, const ArchiveFormat& format, const OpenedDirectory& opened) {
  EntryChain chain;
  MemberNamer namer(format, AddIndex());
  bool complete = true;
  WalkListedMembers(file, format, opened, [&](const Member& m) {
    complete = chain.Append(namer.Name(m));
    return complete;
  });
  return complete ? chain.Release() : nullptr;
}

// The list keeps the archive open for the Opens of its members that
// usually follow; without memory for that they open it themselves.
void HoldIfListed(ArchiveEntry* list, SharedArchive* archive) {
  // A null list, from failure or an empty archive, holds nothing.
  if (list == nullptr) return;
  // An exception from HoldForList is swallowed; the list stays valid, and later Opens acquire the
  // archive themselves.
  try {
    HoldForList(list, archive);
  } catch (...) {
  }
}

// Whether the header another archive plug-in read moments ago shows that
// `path` is not of this plug-in's format.
bool RuledOutByPeek(const char* path, const ArchiveFormat& format) {
  // Without an identity nothing is ruled out and the archive is opened normally.
  std::optional<FileIdentity> identity = IdentityOfPath(path);
  return identity && PeekRulesOut(*identity, format);
}

void LeavePeek(const char* path, SharedArchive& archive) {
  // Shares the header just read so other archive plug-ins checking the same file can rule it out
  // without reading it.
  std::optional<FileIdentity> identity = IdentityOfFile(path, archive.Handle(), archive.Size());
  if (identity) PublishPeek(*identity, archive);
}

ArchiveEntry* ListMembers(const char* path) {
  const ArchivePlugin& plugin = ThisArchive();
  // Checked before the archive is acquired, so a ruled-out file is not opened at all.
  if (RuledOutByPeek(path, *plugin.format)) return nullptr;
  ArchiveReference archive(AcquireArchive(path, *plugin.format));
  if (archive.get() == nullptr) return nullptr;
  LeavePeek(path, *archive.get());
  const std::optional<OpenedDirectory>& opened = archive->Opened();
  // A file not of the format and an archive with no members both give a null list.
  if (!opened || opened->count == 0) return nullptr;
#ifdef _WIN32
  // With AskSelect on, the selection dialog builds the list from the user's choice.
  ArchiveEntry* list = AskSelect() ? RunSelectionDialog(plugin, path, *archive.get(), *opened)
                                   : ListAll(*archive.get(), *plugin.format, *opened);
#else
  ArchiveEntry* list = ListAll(*archive.get(), *plugin.format, *opened);
#endif
  HoldIfListed(list, archive.get());
  return list;
}

DWORD FindError(FindStatus status) {
  return KVL_PLUGIN_ERROR(status == FindStatus::kWalkError ? IDS_ARCHIVE_WALK_ERROR : IDS_ARCHIVE_NO_MEMBER);
}

ResourceHandle* OpenMember(const char* path, const char* name) {
  const ArchivePlugin& plugin = ThisArchive();
  ArchiveReference archive(AcquireArchive(path, *plugin.format));
  if (archive.get() == nullptr) return nullptr;
  const std::optional<OpenedDirectory>& opened = archive->Opened();
  // Unlike listing, Open reports why it failed through the last-error code.
  if (!opened) {
    kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NOT_FORMAT));
    return nullptr;
  }
  std::shared_ptr<const MemberIndex> index;
  if (LookupWalks(*plugin.format, name)) index = archive->Index(*plugin.format);
  // A null name is searched as an empty one.
  FindResult found = FindMember(*archive.get(), *plugin.format, *opened, name != nullptr ? name : "", index.get());
  if (found.status != FindStatus::kFound) {
    kvl::platform::SetLastErrorCode(FindError(found.status));
    return nullptr;
  }
  // kFound only comes from Found, which requires IsListed, so ToWindow32 has a value here.
  Window32 window = *ToWindow32(found.member);
  return NewMemberHandle(plugin.descriptor, archive.get(), window.start, window.size);
}

#ifdef _WIN32
// Any exception becomes 0 for the host.
int WINAPI Config(HWND owner) try {
  const ArchivePlugin& p = ThisArchive();
  return common::ShowConfigDialog(p.descriptor->Instance, owner, p.options, p.defaults_button);
} catch (...) {
  return 0;
}

int WINAPI About(HWND owner) try {
  const ArchivePlugin& p = ThisArchive();
  return common::ShowAboutDialog(p.descriptor->Instance, owner,
                                {p.descriptor->Description, p.descriptor->VersionText, p.about_extra_line});
} catch (...) {
  return 0;
}

#else
// Null slots tell the host there is no Config or About outside Windows.
constexpr ResourceConfigSlot Config = nullptr;
constexpr ResourceAboutSlot About = nullptr;
#endif

int WINAPI Init() try {
  const ArchivePlugin& p = ThisArchive();
  kvl::platform::SkipThreadNotifications(p.descriptor->Instance);
  // Options are loaded here and saved at Shutdown, using the descriptor's ini path and
  // description.
  common::LoadOptions(p.options, p.descriptor->IniPath, p.descriptor->Description);
  return 1;
} catch (...) {
  return 0;
}

int WINAPI Shutdown() try {
  const ArchivePlugin& p = ThisArchive();
  common::SaveOptions(p.options, p.descriptor->IniPath, p.descriptor->Description);
  return 1;
} catch (...) {
  return 0;
}

ArchiveEntry* WINAPI ListEntries(const char* path) {
  try {
    return ListMembers(path);
  } catch (...) {
    return nullptr;
  }
}

ResourceHandle* WINAPI Open(const char* path, const char* name) {
  try {
    return OpenMember(path, name);
  } catch (...) {
    // Any exception while opening is reported as a lack of memory.
    kvl::platform::SetLastErrorCode(KVL_PLUGIN_ERROR(IDS_ARCHIVE_NO_MEMORY));
    return nullptr;
  }
}

}  // namespace

bool AskSelect() { return ThisArchive().options.IsOn("AskSelect"); }

bool AddIndex() { return ThisArchive().options.IsOn("AddIndex"); }

bool EntryChain::Append(const std::string& name) {
  // Entries come from AllocShared and are returned with FreeShared in FreeEntryChain; a failed
  // allocation returns false.
  auto* entry = static_cast<ArchiveEntry*>(kvl::platform::AllocShared(sizeof(ArchiveEntry)));
  if (entry == nullptr) return false;
  // Names longer than KVL_ENTRY_NAME_SIZE - 1 characters are cut.
  name.copy(entry->Name, KVL_ENTRY_NAME_SIZE - 1);
  (tail_ != nullptr ? tail_->Next : head_) = entry;
  tail_ = entry;
  return true;
}

ArchiveEntry* EntryChain::Release() {
  ArchiveEntry* head = head_;
  // After Release the chain owns nothing; the host returns the list through FreeEntries.
  head_ = tail_ = nullptr;
  return head;
}

void EntryChain::FreeEntryChain(ArchiveEntry* list) {
  while (list != nullptr) {
    ArchiveEntry* next = list->Next;
    kvl::platform::FreeShared(list);
    list = next;
  }
}

BOOL WINAPI FreeEntries(ArchiveEntry* list) {
  try {
    // Drops the hold HoldIfListed took; exceptions are ignored so the entries below are still
    // freed.
    if (list != nullptr) ReleaseList(list);
  } catch (...) {
  }
  EntryChain::FreeEntryChain(list);
  return TRUE;
}

ResourceFilePlugin ArchiveDescriptor(const char* description, const char* version, const char* filter,
                                     const char* typeName) {
  // Aggregate initialisation is positional, so the slots must stay in the order of
  // ResourceFilePlugin's fields.
  return {KVL_INTERFACE_VERSION, KVL_FLAG_SPECIFIC, nullptr, nullptr, nullptr, description, version, filter,
          typeName, Config, About, Init, Shutdown, ListEntries, FreeEntries, Open, MemberClose,
          MemberGetSize, MemberTell, MemberIsEof, MemberSeek, MemberRead};
}

}  // namespace kvl::archive

// The exported entry point hands the host the descriptor the plug-in defines.
extern "C" ResourceFilePlugin* WINAPI GetResourceFilePlugin() { return kvl::archive::ThisArchive().descriptor; }
