/*
 * Loads and saves playlist files as lines of PlaylistNode fields. Loading reads the file in blocks
 * through PlaylistTextReader and parses each line with the CD drive settings. It resolves
 * folder-relative resource names against the playlist's full folder and hands each new node to the
 * sink. Saving formats one line per node into a temporary file beside the target, which replaces
 * the target only after every line is written and flushed. Skip or Cancel is polled before each
 * line in both directions, and errors go through ReportError with the system error kept.
 */
#include "host/playlist_file/playlist_file.h"

#include <cstring>

#include "host/player/program_settings_io.h"
#include "host/playlist_file/zpl_line.h"
#include "host/playlist_file/zpl_text.h"
#include "host/plugins/reporting.h"
#include "host/plugins/text_fields.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/memory.h"

namespace kvl::zpl {

namespace {

// The CD drive letters are asked for only when putCd or treatCd is set. The settings' own function
// is preferred, so tests can fake the drives.
CdSettings CdFor(const PlaylistFileSettings& settings) {
  CdSettings cd{settings.putCd, settings.treatCd, settings.cdDrive, {}};
  if (settings.putCd || settings.treatCd) {
    cd.cdLetters = settings.cdDriveLetters ? settings.cdDriveLetters() : player::CdDriveLetters();
  }
  return cd;
}

// A file opened for reading, closed at the end of the scope.
class InputFile {
 public:
  explicit InputFile(const std::string& path) : file_(platform::OpenForReading(path.c_str())) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  // Closes the file only if the open succeeded.
  ~InputFile() {
    if (Opened()) platform::CloseFile(file_);
  }
  bool Opened() const { return file_ != platform::kNoFile; }
  uint64_t Size() const { return platform::FileSize(file_).value_or(0); }
  // A read failure ends the text as the end of the file does; Failed()
  // tells it apart, with the system's error kept as the last error.
  size_t Read(char* buffer, size_t count) {
    uint32_t got = 0;
    // The count is narrowed to 32 bits, and the position advances only by the bytes actually read.
    if (!platform::ReadAt(file_, position_, buffer, static_cast<uint32_t>(count), &got)) {
      failed_ = true;
      error_ = platform::LastError();
      return 0;
    }
    position_ += got;
    return got;
  }
  bool Failed() const {
    // Restores the saved error, so a report made after later calls still shows the read failure.
    if (failed_) platform::SetLastErrorCode(error_);
    return failed_;
  }

 private:
  platform::FileHandle file_;
  uint64_t position_ = 0;
  bool failed_ = false;
  uint32_t error_ = 0;
};

// The bar's position and end as 32-bit values, for files of 4 GB and more.
void SetBarFrom(PlaylistFileProgress& progress, uint64_t done, uint64_t total) {
  // Halves both values until the total fits in 32 bits, which keeps their ratio. For example, a 6
  // GB total (0x180000000) is shifted once to 0xC0000000, and the done count is halved with it.
  while (total > 0xFFFFFFFFu) {
    done >>= 1;
    total >>= 1;
  }
  progress.SetBar(static_cast<DWORD>(done), static_cast<DWORD>(total));
}

PlaylistNode* NodeFromLine(const PlaylistLine& line) {
  // Returns null when the allocation fails; the loader then stops.
  auto* node = static_cast<PlaylistNode*>(platform::AllocShared(sizeof(PlaylistNode)));
  if (node == nullptr) return nullptr;
  host::CopyToField(node->AudioTitle, line.title);
  host::CopyToField(node->AudioType, line.audioType);
  host::CopyToField(node->AudioDataString, line.audioDataString);
  host::CopyToField(node->ResourceName, line.resourceName);
  host::CopyToField(node->ResourceType, line.resourceType);
  host::CopyToField(node->ResourceDataString, line.resourceDataString);
  node->Start = line.start;
  node->Length = line.length;
  // -1 marks the time as unknown until something measures it.
  node->Time = -1;
  node->SortKey = 0;
  return node;
}

// strnlen bounds the read, since a field filled to its size has no terminating zero.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

PlaylistLine LineFromNode(const PlaylistNode* node) {
  return {FieldText(node->AudioTitle, sizeof node->AudioTitle),
          FieldText(node->AudioType, sizeof node->AudioType),
          FieldText(node->AudioDataString, sizeof node->AudioDataString),
          FieldText(node->ResourceName, sizeof node->ResourceName),
          FieldText(node->ResourceType, sizeof node->ResourceType),
          FieldText(node->ResourceDataString, sizeof node->ResourceDataString),
          node->Start,
          node->Length};
}

// A new file in the target's directory that takes the target's place on
// Commit and disappears otherwise.
class ReplacingFile {
 public:
  // The temporary file is created in the target's folder, or in "." when the target has none.
  explicit ReplacingFile(const std::string& target) : target_(target) {
    std::string dir(host::DirectoryPart(target));
    temp_ = platform::CreateTemporaryIn(dir.empty() ? "." : dir, "kvl");
    // Without a temporary name no file is opened, so Opened() reports false.
    if (temp_.empty()) return;
    file_ = platform::CreateForWriting(temp_.c_str());
  }
  ~ReplacingFile() { Abandon(); }

  bool Opened() const { return file_ != platform::kNoFile; }

  bool Write(const std::string& text) {
    uint32_t written = 0;
    return platform::WriteAll(file_, text.data(), static_cast<uint32_t>(text.size()), &written);
  }

  // The file is closed even when the flush fails. file_ is then cleared so Abandon does not close
  // it again. temp_ is cleared only after a successful move, so on any failure the destructor
  // deletes the temporary file.
  bool Commit() {
    bool ok = platform::FlushToDisk(file_);
    ok = platform::CloseFile(file_) && ok;
    file_ = platform::kNoFile;
    ok = ok && platform::MoveReplacing(temp_.c_str(), target_.c_str(), platform::Durably::kYes);
    if (ok) temp_.clear();
    return ok;
  }

  void Abandon() {
    // Closing and deleting here must not overwrite the error that the caller is about to report.
    platform::KeepLastError keep;
    if (file_ != platform::kNoFile) platform::CloseFile(file_);
    file_ = platform::kNoFile;
    if (!temp_.empty()) platform::DeleteFileAt(temp_.c_str());
    temp_.clear();
  }

 private:
  std::string target_;
  std::string temp_;
  platform::FileHandle file_ = platform::kNoFile;
};

std::string FileNameOf(const std::string& path) { return std::string(host::FileNamePart(path)); }

// The folder of a playlist file as a full path ending in its separator:
// relative names in the file are taken relative to it. Empty when the
// system cannot tell it.
std::string FolderOf(const std::string& path) {
  // FullPath makes a relative playlist path absolute, so names in the file resolve against a full
  // folder whatever the current folder is.
  return std::string(host::DirectoryPart(platform::FullPath(path)));
}

}  // namespace

PlaylistFileSettings ReadPlaylistFileSettings(const std::string& iniPath) {
  // The letters are read once and captured by value, so later calls return the same drives. Their
  // count lets ReadProgramSettings reset a CDDrive beyond them.
  std::string letters = player::CdDriveLetters();
  player::ProgramSettings program =
      player::ReadProgramSettings(player::IniFileLookup(iniPath), static_cast<int>(letters.size()));
  PlaylistFileSettings settings;
  settings.putCd = program.putCd;
  settings.treatCd = program.treatCd;
  settings.cdDrive = program.cdDrive;
  settings.cdDriveLetters = [letters] { return letters; };
  return settings;
}

LoadResult LoadPlaylistFile(const std::string& path, const PlaylistFileSettings& settings,
                            PlaylistFileProgress& progress, const host::NodeSink& sink, RelativeNames* names) {
  LoadResult result;
  InputFile file(path);
  if (!file.Opened()) {
    host::ReportError(host::Format("Error loading playlist: %s", path.c_str()), nullptr);
    return result;
  }
  result.opened = true;
  CdSettings cd = CdFor(settings);
  // An empty folder makes ResolveLoadedName leave every name as written.
  const std::string folder = FolderOf(path);
  progress.SetFileText(host::Format("Loading %s", FileNameOf(path).c_str()).c_str());
  // Read in blocks, line by line: a file of any size picked as a playlist
  // costs one block of memory besides its nodes, and Cancel stops it.
  PlaylistTextReader reader([&file](char* buffer, size_t count) { return file.Read(buffer, count); }, file.Size());
  SetBarFrom(progress, 0, reader.Size());
  // Skip and Cancel are polled before each line. With a progress that cancels on its sixth poll,
  // exactly five nodes reach the sink.
  while (!progress.SkipRequested() && !progress.CancelRequested()) {
    std::optional<std::string> line = reader.NextLine();
    if (!line) break;
    PlaylistLine parsed = ParsePlaylistLine(*line, cd);
    parsed.resourceName =
        ResolveLoadedName(folder, parsed.resourceName, sizeof(PlaylistNode::ResourceName), names);
    PlaylistNode* node = NodeFromLine(parsed);
    // A failed allocation ends the load; result.nodes counts only the nodes handed to the sink.
    if (node == nullptr) break;
    sink(node);
    ++result.nodes;
    progress.SetStepText(host::Format("Playlist nodes added: %lu", static_cast<unsigned long>(result.nodes)).c_str());
    SetBarFrom(progress, reader.Position(), reader.Size());
  }
  // Reports a read failure even after some nodes were loaded.
  if (file.Failed()) host::ReportError(host::Format("Error loading playlist: %s", path.c_str()), nullptr);
  return result;
}

SaveResult SavePlaylistFile(const std::string& path, const std::vector<PlaylistNode*>& nodes,
                            const PlaylistFileSettings& settings, PlaylistFileProgress& progress,
                            const RelativeNames* names) {
  ReplacingFile file(path);
  // Abandons before reporting, so the temporary file is gone and the previous playlist stays
  // untouched.
  auto fail = [&] {
    file.Abandon();
    host::ReportError(host::Format("Error saving playlist: %s", path.c_str()), nullptr);
    return SaveResult::kFailed;
  };
  if (!file.Opened()) return fail();
  CdSettings cd = CdFor(settings);
  // Without names no folder is looked up, and every resource name is written whole.
  const std::string folder = names != nullptr ? FolderOf(path) : std::string();
  progress.SetFileText(host::Format("Saving %s", FileNameOf(path).c_str()).c_str());
  DWORD written = 0;
  DWORD tooLong = 0;
  const DWORD total = static_cast<DWORD>(nodes.size());
  for (PlaylistNode* node : nodes) {
    // Returning here lets ~ReplacingFile delete the temporary file, with nothing reported.
    if (progress.SkipRequested() || progress.CancelRequested()) return SaveResult::kCancelled;
    progress.SetBar(written, total);
    // Changes the caller's node, not just the written line, so the node and the file agree.
    if (node->AudioTitle[0] == '\0') host::CopyToField(node->AudioTitle, "<Unknown>");
    bool fits = true;
    PlaylistLine line = LineFromNode(node);
    if (names != nullptr && !folder.empty()) line.resourceName = names->NameToWrite(folder, line.resourceName);
    if (!file.Write(FormatPlaylistLine(line, cd, &fits))) return fail();
    // A line that does not fit is still written whole and counted for one warning after the
    // commit.
    if (!fits) ++tooLong;
    ++written;
    progress.SetStepText(host::Format("Playlist nodes saved: %lu", static_cast<unsigned long>(written)).c_str());
  }
  // Brings the bar to written/total after the last line, since the loop sets it before each line.
  progress.SetBar(written, total);
  if (!file.Commit()) return fail();
  if (tooLong != 0) {
    host::ShowWarning(host::Format(
        "%s: %lu node(s) need lines longer than %u characters. They were saved whole, but will not load back "
        "as they were saved.",
        FileNameOf(path).c_str(), static_cast<unsigned long>(tooLong), unsigned(kMaxLineChars)));
  }
  // The warning is informational and still counts as a save.
  return SaveResult::kSaved;
}

std::vector<PlaylistNode*> NodesFrom(PlaylistNode* head) {
  std::vector<PlaylistNode*> nodes;
  // Follows Next until null; a null head gives an empty vector.
  for (PlaylistNode* n = head; n != nullptr; n = n->Next) nodes.push_back(n);
  return nodes;
}

}  // namespace kvl::zpl
