// Times Debian's ffmpeg decoding a file to its null output, as a whole
// process, beside a decoder's benchmark in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/audio/frame/tests/ffmpeg_peer.h"

namespace kvl::test {

// One iteration per ffmpeg run on `file` (demuxer `format`); the bytes
// processed are `pcm_bytes` per run.
inline void RunFfmpegBenchmark(benchmark::State& state, const std::vector<uint8_t>& file, const char* format,
                               size_t pcm_bytes) {
  if (!HaveFfmpeg()) {
    state.SkipWithError("ffmpeg not installed");
    return;
  }
  std::filesystem::path path = WriteTempFile(std::string("kvl_benchmark.") + format, file);
  std::string command = std::string("ffmpeg -nostdin -v fatal -f ") + format + " -i '" + path.string() + "' -f null - ";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    auto stop = std::chrono::steady_clock::now();
    if (rc != 0) {
      state.SkipWithError("ffmpeg failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * pcm_bytes));
  std::filesystem::remove(path);
}

}  // namespace kvl::test
