// Listing a 20000-member archive as ListEntries does without the selection
// dialog (directory walk and member names), beside copying the same
// directory bytes once.
#include <benchmark/benchmark.h>

#include <cstring>

#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/memory_reader.h"
#include "plugins/resource/grparc/grp_format.h"
#include "plugins/resource/wadarc/wad_format.h"
#include "tools/testgen/archive_builder.h"

namespace {

using kvl::testgen::ArchiveKind;

// Member count of every built archive, and the item count reported per iteration.
constexpr uint32_t kMembers = 20000;

const std::vector<uint8_t>& Archive(ArchiveKind kind) {
  // One slot per ArchiveKind value; each archive is built on first use, before the timed loop
  // starts.
  static std::vector<uint8_t> archives[5];
  std::vector<uint8_t>& a = archives[static_cast<int>(kind)];
  if (a.empty()) a = kvl::testgen::BuildArchive(kind, kvl::testgen::NumberedMembers(kMembers, 4));
  return a;
}

void ListMembers(benchmark::State& state, ArchiveKind kind, const kvl::archive::ArchiveFormat& format, bool addIndex) {
  kvl::archive::MemoryReader file(Archive(kind));
  for (auto _ : state) {
    // Detection is timed in each iteration along with walking and naming; its result is used
    // without a check, on an archive built to be valid.
    auto opened = kvl::archive::DetectDirectory(file, format);
    kvl::archive::MemberNamer namer(format, addIndex);
    size_t total = 0;
    kvl::archive::WalkDirectory(file, format, *opened, [&](const kvl::archive::Member& m) {
      // Summing the name lengths keeps the names in use.
      total += namer.Name(m).size();
      return true;
    });
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

void CopyDirectory(benchmark::State& state) {
  const std::vector<uint8_t>& grp = Archive(ArchiveKind::Grp);
  // Copies 16 * kMembers bytes starting 16 bytes into the Grp archive once per iteration, a
  // baseline beside the listing timings.
  std::vector<uint8_t> copy(16 * kMembers);
  for (auto _ : state) {
    std::memcpy(copy.data(), grp.data() + 16, copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kMembers);
}

// Each capture passes its kind, format and AddIndex value on to ListMembers.
BENCHMARK_CAPTURE(ListMembers, GrpWithIndex, ArchiveKind::Grp, kvl::archive::kGrpFormat, true);
BENCHMARK_CAPTURE(ListMembers, GrpBareNames, ArchiveKind::Grp, kvl::archive::kGrpFormat, false);
BENCHMARK_CAPTURE(ListMembers, WadWithIndex, ArchiveKind::Wad, kvl::archive::kWadFormat, true);
BENCHMARK_CAPTURE(ListMembers, Clu, ArchiveKind::Clu, kvl::archive::kCluFormat, true);
BENCHMARK(CopyDirectory);

}  // namespace

BENCHMARK_MAIN();
