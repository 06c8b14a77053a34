// The robustness sweep's cases: a fixed, seeded list of ways to damage one
// seed file. Every case is named "SEED:KIND:INDEX" and can be rebuilt from
// its name and the bytes of its seed file alone, so a fault replays on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl::sweep {

struct SweepCase {
  std::string seed;  // file name in the folder of seed files
  std::string kind;  // none, flip, cut, le32, le16, tail32, random
  unsigned index = 0;

  std::string Name() const;
};

// "SEED:KIND:INDEX"; nothing when the text has another shape.
std::optional<SweepCase> ParseCaseName(const std::string& name);

// Every case of a seed of `size` bytes, the unchanged seed first.
std::vector<SweepCase> CasesOf(const std::string& seed, size_t size);

// The damaged file; nothing when the case does not fit its seed file.
std::optional<std::vector<uint8_t>> Mutate(const SweepCase& c, const std::vector<uint8_t>& seed);

}  // namespace kvl::sweep
