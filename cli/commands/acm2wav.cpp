/*
 * Implements acm2wav. It loads the Rivulet library from the program's directory and reads the ACM
 * stream's format through get_info. It then rewinds the file and decodes it through init and read,
 * writing a PCM WAVE header followed by the samples. All four exports are resolved before any is
 * called, and the input FILE* travels to the library as the opaque user value that ReadFromFile
 * reads back. Files closes whatever is still open on each return, and a failed write deletes the
 * output.
 */
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/cli_host.h"
#include "host/plugins/host_settings.h"
#include "host/saving/wav_layout.h"
#include "libs/rivulet/dll/rivulet_api.h"
#include "platform/files.h"
#include "platform/library.h"

namespace kvlcli {

namespace {

int Run(const Args& args);

}  // namespace

extern const Command kAcm2WavCommand = {
    "acm2wav", "acm2wav IN.acm OUT.wav",
    "Decodes the ACM stream IN.acm to a 16-bit PCM RIFF WAVE file OUT.wav through\n"
    "Rivulet.dll beside the program, called through its four exports as any\n"
    "program would. A stream that ends early is completed with what the decoder\n"
    "makes of the missing data, as the library does. On failure OUT.wav is not\n"
    "left behind.",
    &Run};

namespace {

// Holds the four resolved exports; they stay null until LoadRivulet resolves them.
struct Rivulet {
  RivuletGetInfoFn get_info = nullptr;
  RivuletInitFn init = nullptr;
  RivuletReadAndDecompressFn read = nullptr;
  RivuletShutdownFn shutdown = nullptr;
};

template <typename Fn>
Fn Export(kvl::platform::Module module, const char* name) {
  return reinterpret_cast<Fn>(kvl::platform::LibrarySymbol(module, name));
}

// Returns false after a message when the library cannot be loaded or lacks any of the four
// exports.
bool LoadRivulet(Rivulet& rivulet) {
  std::string path =
      kvl::host::LocateProgram().directory + "Rivulet" + kvl::platform::LibrarySuffix();
  kvl::platform::Module module = kvl::platform::LoadPluginLibrary(path.c_str());
  if (module == nullptr) {
    std::fprintf(stderr, "Cannot load %s\n", path.c_str());
    return false;
  }
  rivulet.get_info = Export<RivuletGetInfoFn>(module, kRivuletGetInfoName);
  rivulet.init = Export<RivuletInitFn>(module, kRivuletInitName);
  rivulet.read = Export<RivuletReadAndDecompressFn>(module, kRivuletReadAndDecompressName);
  rivulet.shutdown = Export<RivuletShutdownFn>(module, kRivuletShutdownName);
  if (!rivulet.get_info || !rivulet.init || !rivulet.read || !rivulet.shutdown) {
    std::fprintf(stderr, "%s lacks the Rivulet exports\n", path.c_str());
    return false;
  }
  return true;
}

// The library calls this for input: user carries the FILE*, and a short read reports fewer bytes
// in *got, 0 at end of file.
void WINAPI ReadFromFile(UINT_PTR user, void* dest, DWORD wanted, DWORD* got) {
  *got = DWORD(std::fread(dest, 1, wanted, reinterpret_cast<FILE*>(user)));
}

// Closes the input and output on scope exit; Run nulls out after closing it itself, so it is not
// closed twice.
struct Files {
  FILE* in = nullptr;
  FILE* out = nullptr;
  ~Files() {
    if (in) std::fclose(in);
    if (out) std::fclose(out);
  }
};

// Writes the header, then every decoded byte; false on a write failure.
bool WriteWave(const Rivulet& rivulet, AcmDecoder* decoder, FILE* out, DWORD rate, WORD channels, WORD bits,
               DWORD pcm_bytes) {
  const kvl::saving::PcmFormat format{rate, channels, bits};
  // The header is written first with the size get_info stated, before the decoded length is known.
  auto header = kvl::saving::PcmWaveHeader(format, pcm_bytes);
  if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
  // 32768 16-bit samples, so read is given the buffer's size in bytes, 65536.
  std::vector<SHORT> buffer(32768);
  uint32_t written = 0;
  // The loop ends when read returns 0.
  while (DWORD got = rivulet.read(decoder, buffer.data(), DWORD(buffer.size() * 2))) {
    if (std::fwrite(buffer.data(), 1, got, out) != got) return false;
    written += got;
  }
  if (written != pcm_bytes) {  // cannot happen with a sound library; keep the file honest
    header = kvl::saving::PcmWaveHeader(format, written);
    // Seeking to offset 0 rewrites the header in place and leaves the data already written.
    if (std::fseek(out, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
  }
  // Flushing surfaces buffered write errors here; the fclose result is checked in Run.
  return std::fflush(out) == 0;
}

int Run(const Args& args) {
  // No options are accepted, so any word starting with '-' (other than "-" alone) is a usage
  // error.
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.error.empty()) return UsageError(kAcm2WavCommand, parsed.error);
  if (parsed.positional.size() != 2) return UsageError(kAcm2WavCommand, "Give IN.acm and OUT.wav.");
  const std::string& in_path = parsed.positional[0];
  const std::string& out_path = parsed.positional[1];

  Rivulet rivulet;
  if (!LoadRivulet(rivulet)) return 1;
  Files files;
  files.in = std::fopen(in_path.c_str(), "rb");
  if (files.in == nullptr) {
    std::fprintf(stderr, "Cannot open %s\n", in_path.c_str());
    return 1;
  }
  const UINT_PTR user = reinterpret_cast<UINT_PTR>(files.in);
  DWORD rate = 0, pcm_bytes = 0;
  WORD channels = 0, bits = 0;
  // get_info consumes bytes from the input, which is why the file is rewound before init.
  if (!rivulet.get_info(&ReadFromFile, user, &rate, &channels, &bits, &pcm_bytes)) {
    std::fprintf(stderr, "%s is not an ACM stream\n", in_path.c_str());
    return 1;
  }
  // Keeps pcm_bytes + 36 within 32 bits: e.g. 0xFFFFFFF0 is refused, while 0xFFFFFFDB passes.
  if (channels == 0 || pcm_bytes > 0xFFFFFFFFu - 36) {
    std::fprintf(stderr, "%s: the ACM header states %s\n", in_path.c_str(),
                 channels == 0 ? "no channels" : "more data than a WAVE file holds");
    return 1;
  }
  // init must start reading from the first byte again.
  std::fseek(files.in, 0, SEEK_SET);
  AcmDecoder* decoder = rivulet.init(&ReadFromFile, user);
  if (decoder == nullptr) {
    std::fprintf(stderr, "Rivulet cannot decode %s (damaged header or not enough memory)\n", in_path.c_str());
    return 1;
  }
  // The output is opened only after decoding is set up, so an earlier failure creates no file.
  files.out = std::fopen(out_path.c_str(), "wb");
  bool ok = files.out != nullptr && WriteWave(rivulet, decoder, files.out, rate, channels, bits, pcm_bytes);
  // The decoder is shut down on both success and failure, before the output is closed.
  rivulet.shutdown(decoder);
  // A failed close counts as a failed write.
  if (files.out && std::fclose(files.out) != 0) ok = false;
  files.out = nullptr;
  if (!ok) {
    // The partial output is removed before the message is printed.
    kvl::platform::DeleteFileAt(out_path.c_str());
    std::fprintf(stderr, "Cannot write %s\n", out_path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

}  // namespace kvlcli
