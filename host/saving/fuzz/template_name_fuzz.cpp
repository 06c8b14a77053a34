// Titles, resource names and extensions from files and users: every name
// built from them stays inside the template's directory as one component
// without separators, "." or ".." as its whole name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/saving/template_name.h"

namespace {

// Each seed holds up to four newline-separated fields in the order audio title, resource name,
// extension and title, mixing parent-directory parts, a device name, a drive path, the title tags
// and refused characters.
const char* const kSeeds[] = {
    "intro.voc\n..\\..\\x.grp\n<Default>\n<AFTitle>",
    "CON\nC:\\sounds\\a.wad\n.wav\n<RFTitle>",
    "a/b:c*d?\n\n..\nx",
};

// Returns the text before the next newline and moves `rest` past it; without a newline the
// remainder is the field and `rest` empties, so every later field reads as empty.
std::string_view Field(std::string_view& rest) {
  size_t end = rest.find('\n');
  std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomSeedCount() { return sizeof kSeeds / sizeof kSeeds[0]; }

extern "C" size_t LLVMFuzzerCustomSeed(size_t i, uint8_t* out, size_t capacity) {
  size_t n = std::strlen(kSeeds[i]);
  if (n > capacity) n = capacity;
  std::memcpy(out, kSeeds[i], n);
  return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view audioTitle = Field(rest), resourceName = Field(rest);
  std::string extension(Field(rest));
  std::string_view title = Field(rest);
  const std::string directory = "D:\\out\\";
  // Once without a number and once with 7, so the appended digits are checked as well.
  for (int64_t number : {kvl::saving::kNoNumber, int64_t{7}}) {
    std::string name = kvl::saving::BuildTemplateName({audioTitle, resourceName}, number, directory, title, &extension);
    if (name.compare(0, directory.size(), directory) != 0) std::abort();
    std::string_view component = std::string_view(name).substr(directory.size());
    // The explicit length of four keeps the NUL in the set of refused characters.
    if (component.empty() || component == "." || component == ".." ||
        component.find_first_of(std::string_view("\\/:\0", 4)) != std::string_view::npos) {
      std::abort();
    }
  }
  return 0;
}
