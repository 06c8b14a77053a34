/*
 * Saves a node's bytes unchanged: after the target directory is checked, a stream over the node's
 * window of the resource is opened through its resource plugin, copied in blocks into an
 * OutputFile, then finished and committed. A declined directory or a skip gives kSkipped, any
 * reported error kFailed; both return before Commit, so the OutputFile's destructor deletes the
 * temporary.
 */
#include "host/saving/raw_saving.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "host/saving/output_file.h"
#include "host/ui/progress.h"
#include "platform/last_error.h"

namespace kvl::saving {
namespace {

constexpr DWORD kRawBlockSize = 64000;

struct StreamCloser {
  void operator()(NodeStream* stream) const { host::HostStreams().CloseStream(stream); }
};

enum class CopyEnd { kDone, kStopped, kFailed };

void ReportWriteFailure() {
  host::ReportError("Failure writing file.", nullptr);
  ui::RequestSkip();
}

// Copies until the end of the window. A read that fails, or ends early,
// before the window's end is a failure: the saved file would be short.
CopyEnd CopyBytes(NodeStream* stream, const PlaylistNode* node, OutputFile& file) {
  const HostStreamTable& io = host::HostStreams();
  std::vector<BYTE> block(kRawBlockSize);
  while (!io.IsEof(stream) && !ui::SkipRequested()) {
    ui::SetStatus2("Reading file...");
    DWORD size = io.GetSize(stream), at = io.Tell(stream);
    // What remains of the window, capped at one block: a size of 100000 read up to 64000 asks for
    // 36000.
    DWORD want = std::min<DWORD>(kRawBlockSize, size > at ? size - at : 0);
    DWORD got = 0;
    const bool read = io.Read(stream, block.data(), want, &got);
    // Failure means a failed read, more bytes than asked for, or none while bytes remain.
    if (!read || got > want || (got == 0 && want > 0)) {
      // A read that succeeded but ended early leaves no error of its own.
      if (read || platform::LastError() == 0) platform::SetLastErrorCode(platform::SystemError::kEndOfFile);
      host::ReportError(host::Format("Cannot read resource file: %s", node->ResourceName), nullptr);
      return CopyEnd::kFailed;
    }
    // Reached only when nothing was left to ask for.
    if (got == 0) break;
    ui::SetStatus2("Writing file...");
    if (!file.Write(block.data(), got)) {
      ReportWriteFailure();
      return CopyEnd::kFailed;
    }
    ui::SetLowerBar(io.Tell(stream), io.GetSize(stream));
  }
  // A skip requested during the last block still counts as stopped.
  return ui::SkipRequested() ? CopyEnd::kStopped : CopyEnd::kDone;
}

}  // namespace

SaveOutcome SaveNodeRaw(HWND, PlaylistNode* node, OutputTarget& target) {
  const std::string& path = target.path;
  if (TargetDirectory directory = CheckTargetDirectory(path); directory != TargetDirectory::kReady) {
    return directory == TargetDirectory::kDeclined ? SaveOutcome::kSkipped : SaveOutcome::kFailed;
  }
  std::unique_ptr<NodeStream, StreamCloser> stream(host::OpenWindow(
      node->ResourcePlugin, node->ResourceName, node->ResourceDataString, node->Start, node->Length));
  if (stream == nullptr) {
    void* module = node->ResourcePlugin != nullptr ? node->ResourcePlugin->Instance : nullptr;
    host::ReportError(host::Format("Cannot open resource file: %s", node->ResourceName), module);
    return SaveOutcome::kFailed;
  }
  stream->Node = node;
  // Copying starts at the window's beginning whatever position the stream opened at.
  host::HostStreams().Seek(stream.get(), 0, KVL_SEEK_BEGIN);
  OutputFile file;
  if (!file.Create(path)) {
    host::ReportError(host::Format("Cannot create/open file: %s", path.c_str()), nullptr);
    return SaveOutcome::kFailed;
  }
  ui::SetStatus1(path.c_str());
  CopyEnd end = CopyBytes(stream.get(), node, file);
  // The resource stream is closed before the output file is finished.
  stream.reset();
  if (end != CopyEnd::kDone) return end == CopyEnd::kFailed ? SaveOutcome::kFailed : SaveOutcome::kSkipped;
  // Small items are still in memory here: the disk may refuse them now.
  if (!file.Finish()) {
    ReportWriteFailure();
    return SaveOutcome::kFailed;
  }
  if (!file.Commit(target.nextName)) {
    host::ReportError(host::Format("Cannot create/open file: %s", file.Target().c_str()), nullptr);
    return SaveOutcome::kFailed;
  }
  target.path = file.Target();
  return SaveOutcome::kSaved;
}

SaveOutcome SaveNodeRaw(HWND progress, PlaylistNode* node, const std::string& path) {
  // An empty nextName makes Commit replace an existing file.
  OutputTarget target{path, {}};
  return SaveNodeRaw(progress, node, target);
}

}  // namespace kvl::saving
