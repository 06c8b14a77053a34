/*
 * Converts one playlist node into a WAV file. The node is opened as for playback, which reports
 * its rate, channels and bits, and a Compressor is opened when the tag is not PCM. After the
 * target directory is checked, an OutputFile is created and WaveWriter writes a header with zero
 * sizes. WritePcm or WriteCompressed then pull decoded blocks until the stream ends, a skip is
 * requested or a step fails. A finished item gets its header rewritten with the final sizes and is
 * committed; any other end discards the file.
 */
#include "host/saving/wav_converter.h"

#include <memory>
#include <optional>
#include <vector>

#include "host/plugins/node_opening.h"
#include "host/plugins/node_stream.h"
#include "host/plugins/reporting.h"
#include "host/saving/compressor.h"
#include "host/saving/output_file.h"
#include "host/saving/wav_layout.h"
#include "host/ui/progress.h"
#include "platform/last_error.h"

namespace kvl::saving {
namespace {

// Decode returns -1 as a DWORD to signal failure.
constexpr uint32_t kDecodeFailure = 0xFFFFFFFF;

// Deleter for the opened decoder, so that every return after opening closes it; it keeps the node
// to name the audio type in the status text.
struct DecoderCloser {
  PlaylistNode* node;
  void operator()(NodeStream* stream) const {
    ui::SetStatus2(host::Format("Shutting down %s decoder...", node->AudioType).c_str());
    host::CloseAfterPlayback(stream);
  }
};
using OpenDecoder = std::unique_ptr<NodeStream, DecoderCloser>;

// One item's file: header, data and the final header rewrite.
class WaveWriter {
 public:
  // A null compressor selects the PCM layout; the file is held by reference and must outlive the
  // writer.
  WaveWriter(OutputFile& file, const PcmFormat& pcm, Compressor* compressor)
      : file_(file), pcm_(pcm), compressor_(compressor) {}

  // Called before any data with dataSize_ and frames_ still 0. This reserves the header's bytes at
  // offset 0 and sets headerSize_ for the Fits checks; Finish overwrites them.
  bool WriteHeader() {
    ui::SetStatus2("Writing RIFF header...");
    ui::SetStatus2("Writing fmt chunk...");
    return WriteHeaderBytes();
  }
  // Whether `size` more bytes still fit the 32-bit sizes of the header.
  bool Fits(DWORD size) const { return WaveSizesFit(headerSize_, uint64_t(dataSize_) + size); }
  // dataSize_ counts only data bytes; the pad byte added in Finish is left out, as the data size
  // field requires.
  bool WriteData(const void* data, DWORD size) {
    ui::SetStatus2("Writing WAV data block...");
    if (!file_.Write(data, size)) return false;
    dataSize_ += size;
    return true;
  }
  // Only the compressed path adds frames; they become the "fact" count.
  void AddFrames(DWORD frames) { frames_ += frames; }
  // The file is padded to an even length first, then the header is rewritten at offset 0 with the
  // final data size and frame count.
  bool Finish() {
    if (!file_.PadToEven()) return false;
    ui::SetStatus2("Rewriting WAV header...");
    return WriteHeaderBytes();
  }

 private:
  // headerSize_ is updated on every write: 46 for PCM, or the compressed length, which is 60 for a
  // 20-byte codec format.
  bool WriteHeaderBytes() {
    if (compressor_ == nullptr) {
      auto header = PcmWaveHeader(pcm_, dataSize_);
      headerSize_ = kPcmHeaderSize;
      return file_.WriteAt(0, header.data(), kPcmHeaderSize);
    }
    auto header = CompressedWaveHeader(compressor_->TargetFormat(), frames_, dataSize_);
    headerSize_ = static_cast<uint32_t>(header.size());
    return file_.WriteAt(0, header.data(), static_cast<DWORD>(header.size()));
  }

  OutputFile& file_;
  PcmFormat pcm_;
  Compressor* compressor_;
  uint32_t headerSize_ = 0;
  // Stays within 32 bits because WriteBlock checks Fits before each write.
  DWORD dataSize_ = 0;
  DWORD frames_ = 0;
};

// kDone means the stream ended normally, kStopped that a skip was seen, and kFailed that the error
// was already reported.
enum class LoopEnd { kDone, kStopped, kFailed };

// Requesting a skip makes the other loops see SkipRequested and stop.
void ReportWriteFailure() {
  host::ReportError("Failure writing WAV file.", nullptr);
  ui::RequestSkip();
}

// Writes one block, unless it would take the file past the 4 GB a RIFF
// WAVE file can describe: its size fields would wrap and the header would
// lie about the data.
bool WriteBlock(WaveWriter& writer, const void* data, DWORD size, const std::string& path) {
  // The check comes before the write, so no byte is written that the header could not describe.
  if (!writer.Fits(size)) {
    // Gives the report a file-too-large error code, as DecodeFailed does for bad decoder output.
    platform::SetLastErrorCode(platform::SystemError::kFileTooLarge);
    host::ReportError(host::Format("The WAV file %s would be larger than 4 GB, the most a WAV file can hold.",
                                   path.c_str()),
                      nullptr);
    ui::RequestSkip();
    return false;
  }
  if (writer.WriteData(data, size)) return true;
  ReportWriteFailure();
  return false;
}

// Decode failures (a result of -1 or more than was asked for) carry the
// plug-in's error code.
bool DecodeFailed(PlaylistNode* node, DWORD produced, DWORD requested) {
  // A result equal to the request is valid, and 0 means the end of the item, not a failure.
  if (produced != kDecodeFailure && produced <= requested) return false;
  // On -1 the plug-in's own error code is kept; only an overlong result gets the invalid-data
  // code.
  if (produced != kDecodeFailure) platform::SetLastErrorCode(platform::SystemError::kInvalidData);
  host::ReportError(host::Format("Failure decoding %s data.", node->AudioType),
                    node->AudioPlugin != nullptr ? node->AudioPlugin->Instance : nullptr);
  return true;
}

void ShowProgress(NodeStream* stream) {
  const HostStreamTable& io = host::HostStreams();
  ui::SetLowerBar(io.Tell(stream), io.GetSize(stream));
}

LoopEnd WritePcm(NodeStream* stream, PlaylistNode* node, WaveWriter& writer, const std::string& path) {
  // One block-sized buffer is reused for every decode.
  std::vector<BYTE> block(kConvertBlockSize);
  const std::string converting = host::Format("Converting %s data block to PCM...", node->AudioType);
  while (!ui::SkipRequested()) {
    ui::SetStatus2(converting.c_str());
    LONG time = 0;
    DWORD produced = node->AudioPlugin->Decode(stream, block.data(), kConvertBlockSize, &time);
    if (DecodeFailed(node, produced, kConvertBlockSize)) return LoopEnd::kFailed;
    // A zero-byte decode ends the item; skip is checked only before each block.
    if (produced == 0) return LoopEnd::kDone;
    if (!WriteBlock(writer, block.data(), produced, path)) return LoopEnd::kFailed;
    ShowProgress(stream);
  }
  return LoopEnd::kStopped;
}

// Each round decodes straight into the compressor's free input space, marks it pending,
// compresses, and writes the codec output along with the source frames it consumed.
LoopEnd WriteCompressed(NodeStream* stream, PlaylistNode* node, WaveWriter& writer, Compressor& compressor,
                        WORD sourceBlockAlign, const std::string& path) {
  const std::string converting = host::Format("Converting %s data block to PCM...", node->AudioType);
  while (!ui::SkipRequested()) {
    ui::SetStatus2(converting.c_str());
    // A full input buffer gives 0; the decode is then skipped and the round only compresses what
    // is pending.
    DWORD requested = compressor.FreeRoom();
    LONG time = 0;
    DWORD produced = requested > 0 ? node->AudioPlugin->Decode(stream, compressor.FreeSpace(), requested, &time) : 0;
    if (DecodeFailed(node, produced, requested)) return LoopEnd::kFailed;
    compressor.AddPending(produced);
    // The item has ended only when a real request got no bytes; a skipped decode on a full buffer
    // does not count.
    const bool ended = requested > 0 && produced == 0;
    // The item's last PCM, shorter than a codec block, is converted too:
    // padded with silence, which the frame count leaves out.
    if (ended) compressor.PadTail();
    // Nothing left to compress means every decoded byte has been consumed.
    if (compressor.Pending() == 0) return LoopEnd::kDone;
    ui::SetStatus2("Compressing PCM data block...");
    if (!compressor.Compress()) return LoopEnd::kFailed;
    // A tail the codec cannot take even padded is dropped once the item
    // has ended, instead of being offered again forever.
    if (compressor.Used() == 0 && (ended || compressor.FreeRoom() == 0)) return LoopEnd::kDone;
    // The frame count comes from the PCM bytes consumed: 4096 bytes at block align 4 add 1024
    // frames. A block align of 0, as sub-8-bit samples give, is skipped to avoid dividing by zero.
    if (sourceBlockAlign != 0) writer.AddFrames(compressor.UsedPcm() / sourceBlockAlign);
    if (!WriteBlock(writer, compressor.Target(), compressor.Produced(), path)) return LoopEnd::kFailed;
    ShowProgress(stream);
  }
  return LoopEnd::kStopped;
}

}  // namespace

// Steps run in this order: open, compressor, directory, file. A failure before Create therefore
// leaves nothing on disk, and the decoder is closed by its deleter on every path.
SaveOutcome ConvertNodeToWav(HWND progress, PlaylistNode* node, OutputTarget& target, uint32_t tag) {
  const std::string& path = target.path;
  DWORD rate = 0;
  WORD channels = 0, bits = 0;
  // The rate, channels and bits are filled in by the open call and give the PCM format.
  NodeStream* opened = host::OpenForPlayback(progress, nullptr, node, &rate, &channels, &bits);
  if (opened == nullptr) return SaveOutcome::kFailed;
  OpenDecoder stream(opened, DecoderCloser{node});
  const PcmFormat pcm{rate, channels, bits};
  std::unique_ptr<Compressor> compressor;
  if (tag != kPcmTag) {
    compressor = OpenCompressor(pcm, tag);
    if (compressor == nullptr) return SaveOutcome::kFailed;
  }
  // A directory the user declined to create counts as a skip, not a failure.
  if (TargetDirectory directory = CheckTargetDirectory(path); directory != TargetDirectory::kReady) {
    return directory == TargetDirectory::kDeclined ? SaveOutcome::kSkipped : SaveOutcome::kFailed;
  }
  OutputFile file;
  if (!file.Create(path)) {
    host::ReportError(host::Format("Cannot open WAV file: %s", path.c_str()), nullptr);
    return SaveOutcome::kFailed;
  }
  ui::SetStatus1(path.c_str());
  WaveWriter writer(file, pcm, compressor.get());
  // Starts as kFailed so that a failed header write falls into the discard branch.
  LoopEnd end = LoopEnd::kFailed;
  if (!writer.WriteHeader()) {
    ReportWriteFailure();
  } else {
    end = compressor ? WriteCompressed(stream.get(), node, writer, *compressor, pcm.BlockAlign(), path)
                     : WritePcm(stream.get(), node, writer, path);
  }
  SaveOutcome outcome = SaveOutcome::kSaved;
  // A skip seen after the last block still discards the file, even though the loop returned kDone.
  if (end != LoopEnd::kDone || ui::SkipRequested()) {
    ui::SetStatus2("Deleting WAV file...");
    file.Discard();
    // kStopped maps to a skip; kFailed stays a failure.
    outcome = end == LoopEnd::kFailed ? SaveOutcome::kFailed : SaveOutcome::kSkipped;
  } else if (!writer.Finish() || !file.Finish()) {
    ReportWriteFailure();
    outcome = SaveOutcome::kFailed;
  } else if (!file.Commit(target.nextName)) {
    host::ReportError(host::Format("Cannot open WAV file: %s", file.Target().c_str()), nullptr);
    outcome = SaveOutcome::kFailed;
  } else {
    target.path = file.Target();
  }
  // The compressor is released here so its status texts come before the return; the decoder closes
  // last, when stream leaves scope.
  if (compressor) {
    ui::SetStatus2("Closing conversion stream...");
    ui::SetStatus2("Freeing conversion buffers...");
    compressor.reset();
  }
  return outcome;
}

// Wraps the path in a target with a value-initialized nextName.
SaveOutcome ConvertNodeToWav(HWND progress, PlaylistNode* node, const std::string& path, uint32_t tag) {
  OutputTarget target{path, {}};
  return ConvertNodeToWav(progress, node, target, tag);
}

}  // namespace kvl::saving
