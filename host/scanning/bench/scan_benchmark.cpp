// Scanning speed: the block scanner over 256 MB of random bytes and 256 MB
// of English-like text, searching the ID strings of every shipped audio
// plug-in, with every hit rejected, for each candidate loop. The peer
// figures are GNU grep and ripgrep searching the same bytes for the same
// strings (-c -a -F -f), run from here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/plugins/id_search.h"
#include "host/scanning/block_scanner.h"
#include "host/scanning/member_scan.h"
#include "host/scanning/scan_kernel.h"

namespace {

using kvl::scan::kScanBlockSize;

constexpr size_t kDataSize = size_t(256) << 20;

const std::vector<std::string>& ShippedIds() {
  static const std::vector<std::string> ids = {
      std::string("\x8F\xC2\x35\x3F", 4),           // MGI
      std::string("Creative Voice File\x1A"),       // VOC
      std::string("XAI\0", 4),                      // XA
      std::string("XAJ\0", 4),                      // XA
      "BNKl",                                       // BNK
      std::string("PT\0\0", 4),                     // BNK
      "FCMP",                                       // CMP
      std::string("Interplay MVE File\x1A\0", 20),  // MVE
      "2TSF",                                       // FST
      "RIFF",                                       // WAV
      "CRYO_APC",                                   // APC
      std::string("\x03\x00", 2),                   // WADSFX
  };
  return ids;
}

// One ID string planted about every megabyte, so the probes have work.
void PlantIds(std::vector<uint8_t>& data, std::mt19937_64& rng) {
  for (size_t at = 1 << 20; at + 32 < data.size(); at += (1 << 20) + rng() % 4096) {
    const std::string& id = ShippedIds()[rng() % ShippedIds().size()];
    std::copy(id.begin(), id.end(), data.begin() + long(at));
  }
}

std::vector<uint8_t> RandomData() {
  std::vector<uint8_t> data(kDataSize);
  std::mt19937_64 rng(7);
  for (size_t i = 0; i < data.size(); i += 8) {
    uint64_t v = rng();
    for (int k = 0; k < 8; ++k) data[i + size_t(k)] = uint8_t(v >> (8 * k));
  }
  PlantIds(data, rng);
  return data;
}

std::vector<uint8_t> TextData() {
  static const char* const kWords[] = {
      "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be",
      "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have",
      "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her", "has",
      "there", "been", "if", "more", "when", "will", "would", "who", "so", "no", "sound",
      "music", "file", "game", "player", "level", "voice", "creative", "interplay", "video",
      "archive", "Riff", "Press", "Start", "Continue", "Options", "FX", "CD", "PC", "XA",
      "BNK", "APC", "CRYO", "Maxis", "Origin", "Sierra", "ROM", "DOS", "Windows", "Sound",
      "Blaster", "track", "loop", "sample", "rate", "bits", "channel", "stereo", "mono"};
  std::vector<uint8_t> data;
  data.reserve(kDataSize);
  std::mt19937_64 rng(11);
  size_t column = 0;
  bool sentenceStart = true;
  while (data.size() < kDataSize) {
    std::string word = kWords[rng() % std::size(kWords)];
    if (sentenceStart && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 32);
    sentenceStart = rng() % 12 == 0;
    if (sentenceStart) word += rng() % 4 == 0 ? "," : ".";
    data.insert(data.end(), word.begin(), word.end());
    column += word.size() + 1;
    if (column > 70) {
      data.push_back('\n');
      column = 0;
    } else {
      data.push_back(' ');
    }
  }
  data.resize(kDataSize);
  std::mt19937_64 plants(13);
  PlantIds(data, plants);
  return data;
}

const std::vector<uint8_t>& Data(int kind) {
  static const std::vector<uint8_t> random = RandomData();
  static const std::vector<uint8_t> text = TextData();
  return kind == 0 ? random : text;
}

struct Tables {
  std::vector<std::vector<uint32_t>> failures;
  std::vector<kvl::scan::IdRecord> records;
  Tables() {
    for (const auto& id : ShippedIds()) {
      auto& f = failures.emplace_back(id.size());
      kvl::host::FillFailureTable(reinterpret_cast<const uint8_t*>(id.data()), uint32_t(id.size()), f.data());
    }
    for (size_t i = 0; i < ShippedIds().size(); ++i) {
      const auto& id = ShippedIds()[i];
      records.push_back({reinterpret_cast<const uint8_t*>(id.data()), uint32_t(id.size()), failures[i].data(), 0});
    }
  }
};

class RejectAll : public kvl::scan::ScanCallbacks {
 public:
  std::optional<uint64_t> Probe(size_t, int64_t) override {
    ++hits;
    return std::nullopt;
  }
  uint64_t hits = 0;
};

// The block loop of a member scan without the reads: the data is already
// in memory, one 64000-byte block after another; with each candidate loop
// the processor has.
void BM_ScanBlocks(benchmark::State& state) {
  const auto& data = Data(int(state.range(0)));
  auto kernel = static_cast<kvl::scan::ScanKernel>(state.range(1));
  if (!kvl::scan::ScanKernelAvailable(kernel)) {
    state.SkipWithError("the processor lacks this instruction set");
    return;
  }
  state.SetLabel(kvl::scan::ScanKernelName(kernel));
  Tables tables;
  kvl::scan::BlockScanner scanner(kernel);
  scanner.SetRecords(tables.records);
  RejectAll probe;
  for (auto _ : state) {
    uint64_t start = 0;
    while (start < data.size()) {
      size_t n = std::min<size_t>(kScanBlockSize, data.size() - start);
      start = scanner.ScanBlock(data.data() + start, n, start, probe).nextBlockStart;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["hits"] = double(probe.hits) / double(state.iterations());
}

// Each ID string searched on its own with the first-byte skip of IdMatcher:
// what the scanner would cost without the one-pass index.
void BM_PerIdMatcher(benchmark::State& state) {
  const auto& data = Data(int(state.range(0)));
  Tables tables;
  uint64_t hits = 0;
  for (auto _ : state) {
    for (size_t start = 0; start < data.size(); start += kScanBlockSize) {
      size_t n = std::min<size_t>(kScanBlockSize, data.size() - start);
      for (auto& r : tables.records) {
        kvl::host::IdMatcher m{r.bytes, r.length, r.failure, r.matched};
        for (size_t pos = 0; pos < n;) {
          size_t end = m.FindNextMatchEnd(data.data() + start, pos, n);
          if (end == n) break;
          ++hits;
          pos = end + 1;
        }
        r.matched = m.matched;
      }
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["hits"] = double(hits) / double(state.iterations());
}

// The process id in the name keeps the files of benchmarks running at once
// (several build trees) apart.
std::string WriteFile(const std::string& name, const void* bytes, size_t size) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" +
                     std::to_string(::getpid()) + "-" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return {};
  std::fwrite(bytes, 1, size, f);
  std::fclose(f);
  return path;
}

// A peer program over the same bytes, counting matching lines; the file is
// in the page cache after the first run.
// `program` is the command with its options up to the pattern file; the
// patterns are one per line, as they are or with every byte escaped.
void RunPeer(benchmark::State& state, const std::string& program, bool escapeBytes) {
  int kind = int(state.range(0));
  const auto& data = Data(kind);
  std::string ids;
  for (const auto& id : ShippedIds()) {
    for (char c : id) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(uint8_t(c)));
      ids += escapeBytes ? std::string(escaped) : std::string(1, c);
    }
    ids += "\n";
  }
  std::string idPath = WriteFile("kvl_scan_ids.txt", ids.data(), ids.size());
  std::string dataPath = WriteFile(kind == 0 ? "kvl_scan_random.bin" : "kvl_scan_text.txt", data.data(), data.size());
  // Not to /dev/null: grep then stops at the first match.
  std::string countPath = dataPath + ".count";
  std::string command = program + " '" + idPath + "' '" + dataPath + "' > '" + countPath + "'";
  // A first run reads the file into the page cache; 1 means no line matched.
  int warm = idPath.empty() || dataPath.empty() ? -1 : std::system(command.c_str());
  if (warm != 0 && warm != 256) {
    state.SkipWithError((program + " could not run").c_str());
    return;
  }
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    auto end = std::chrono::steady_clock::now();
    if (rc != 0 && rc != 256) {  // 1: no line matched
      state.SkipWithError((program + " failed: " + command).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  std::remove(dataPath.c_str());
  std::remove(idPath.c_str());
  std::remove(countPath.c_str());
}

// GNU grep with fixed strings, and ripgrep, which searches several strings
// with SIMD. ripgrep takes only UTF-8 fixed strings, so its patterns are
// the same bytes written as escapes, matched as bytes (--no-unicode); it
// turns them back into the same literal search.
void BM_GrepPeer(benchmark::State& state) { RunPeer(state, "grep -c -a -F -f", false); }
void BM_RipgrepPeer(benchmark::State& state) { RunPeer(state, "rg -c -a --no-unicode -f", true); }

void Kinds(benchmark::internal::Benchmark* b) {
  b->ArgName("text");
  b->Arg(0)->Arg(1);
  b->Unit(benchmark::kMillisecond);
}

void KindsAndKernels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"text", "kernel"});
  for (int kind : {0, 1}) {
    for (auto k : {kvl::scan::ScanKernel::kPortable, kvl::scan::ScanKernel::kSsse3, kvl::scan::ScanKernel::kAvx2}) {
      b->Args({kind, int(k)});
    }
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ScanBlocks)->Apply(KindsAndKernels);
BENCHMARK(BM_PerIdMatcher)->Apply(Kinds);
BENCHMARK(BM_GrepPeer)->Apply(Kinds)->UseManualTime()->Iterations(3);
BENCHMARK(BM_RipgrepPeer)->Apply(Kinds)->UseManualTime()->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
