/*
 * Table-driven tests for template file naming. BuildTemplateName turns an audio title, a resource
 * name, an optional number, a directory, a title template and an extension into one path.
 * FirstFilterExtension and TemplateExtension derive the extension from a dialog filter or typed
 * text. NameCounter picks names that do not collide with names already on disk or given earlier in
 * the same run. The expected strings show that separators, reserved device names and invalid
 * characters never carry a name outside the given directory.
 */
#include "host/saving/template_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kvl::saving {
namespace {

// One row per call: the inputs of BuildTemplateName and the exact path it must return.
struct BuildCase {
  const char* audioTitle;
  const char* resourceName;
  // kNoNumber adds no digits; any other value is appended padded to four digits, so 1 gives 0001
  // and 12345 stays 12345.
  int64_t number;
  const char* directory;
  const char* title;
  const char* extension;  // null: none given
  const char* expected;
};

TEST(BuildTemplateName, NamesStayInsideTheDirectory) {
  const BuildCase cases[] = {
      {"intro.voc", "C:\\game\\snd.grp", kNoNumber, ".\\Saved", "<AFTitle>", "<Default>", ".\\Saved\\intro"},
      {"intro.voc", "C:\\game\\snd.grp", kNoNumber, "", "<AFTitle>", "", "intro"},
      {"intro.voc", "C:\\game\\snd.grp", kNoNumber, "", "<AFTitle>", nullptr, "intro.voc"},
      {"intro.voc", "C:\\game\\snd.grp", 1, "D:\\out\\", "<AFTitle>", ".wav", "D:\\out\\intro0001.wav"},
      {"intro.voc", "C:\\game\\snd.grp", 12345, "D:\\out\\", "<AFTitle>", "wav", "D:\\out\\intro12345.wav"},
      {"intro.voc", "C:\\game\\snd.grp", kNoNumber, "D:\\out\\", "<RFTitle>", "<Default>", "D:\\out\\snd"},
      {"intro.voc", "C:\\game\\snd.grp", 3, "D:\\out\\", "track", ".raw", "D:\\out\\track0003.raw"},
      {"sub\\dir/intro.voc", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\intro.wav"},
      {"..", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\_.wav"},
      {"", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\_.wav"},
      {"", "x", 7, "D:\\o\\", "", ".wav", "D:\\o\\0007.wav"},
      {"CON", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\_CON.wav"},
      {"aux.voc", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\_aux.wav"},
      {"a:b*c?.voc", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\a_b_c_.wav"},
      {"x", "x", kNoNumber, "D:\\o\\", "..\\..\\evil", ".wav", "D:\\o\\.._.wav"},
      {"x", "x", kNoNumber, "D:\\o\\", "t", ".\\..\\w", "D:\\o\\t._.._w"},
      {"name.", "x", kNoNumber, "D:\\o\\", "<AFTitle>", ".wav", "D:\\o\\name.wav"},
      {"..a", "x", kNoNumber, "D:\\o\\", "<AFTitle>", "<Default>", "D:\\o\\_"},
  };
  for (const BuildCase& c : cases) {
    // The string must outlive the call because its address is passed; a null case passes nullptr,
    // which keeps the audio title's own extension ("intro.voc").
    std::string extension = c.extension ? c.extension : "";
    std::string name = BuildTemplateName({c.audioTitle, c.resourceName}, c.number, c.directory, c.title,
                                         c.extension ? &extension : nullptr);
    // The streamed inputs name the failing row, since the table has no row numbers.
    EXPECT_EQ(name, c.expected) << c.audioTitle << " / " << c.title;
  }
}

// A filter is description and pattern pairs separated by NULs and ended by two NULs; only the
// first pattern of the first pair counts, and "*.*" yields no extension.
TEST(FirstFilterExtension, TakesTheFirstPattern) {
  using namespace std::string_literals;
  // The s suffix makes a std::string that keeps the embedded NULs; a plain literal would end at
  // the first one.
  EXPECT_EQ(FirstFilterExtension("Waves (*.WAV)\0*.wav\0All Files (*.*)\0*.*\0\0"s), ".wav");
  EXPECT_EQ(FirstFilterExtension("VOC (*.voc;*.vc)\0*.voc;*.vc\0\0"s), ".voc");
  EXPECT_EQ(FirstFilterExtension("All Files (*.*)\0*.*\0\0"s), "");
  EXPECT_EQ(FirstFilterExtension(""), "");
}

// A missing dot is added, empty stays empty, and the "<Default>" marker passes through untouched.
TEST(TemplateExtension, AddsTheDot) {
  EXPECT_EQ(TemplateExtension("wav"), ".wav");
  EXPECT_EQ(TemplateExtension(".wav"), ".wav");
  EXPECT_EQ(TemplateExtension(""), "");
  EXPECT_EQ(TemplateExtension("<Default>"), "<Default>");
}

// A run over several nodes against a set of existing names.
std::vector<std::string> RunNames(const std::vector<const char*>& titles, const std::string& title,
                             std::set<std::string> existing) {
  // One counter serves the whole run, so numbering continues across calls.
  NameCounter counter;
  std::vector<std::string> names;
  for (const char* t : titles) {
    std::string name = counter.FreeName({t, "res.grp"}, "", title, "<Default>", ".voc",
                                        [&](const std::string& n) { return existing.count(n) != 0; });
    // Each chosen name is added to the existing set so the next call sees it as taken.
    existing.insert(name);
    names.push_back(name);
  }
  return names;
}

// With "<AFTitle>" the first item keeps its plain name and only a repeat gets 0001. A fixed title
// is numbered from the start, and taken numbers are skipped (0002 taken gives 0001, 0003, 0004).
// The audio title's own ".voc" is replaced, not doubled.
TEST(NameCounter, NumbersOnlyCollisionsForAudioTitles) {
  using V = std::vector<std::string>;
  EXPECT_EQ(RunNames({"a", "a", "b"}, "<AFTitle>", {}), (V{"a.voc", "a0001.voc", "b.voc"}));
  EXPECT_EQ(RunNames({"a", "b", "c"}, "track", {}), (V{"track0001.voc", "track0002.voc", "track0003.voc"}));
  EXPECT_EQ(RunNames({"a", "b", "c"}, "track", {"track0002.voc"}), (V{"track0001.voc", "track0003.voc", "track0004.voc"}));
  EXPECT_EQ(RunNames({"x.voc", "x.voc", "x.voc"}, "<AFTitle>", {"x.voc"}), (V{"x0001.voc", "x0002.voc", "x0003.voc"}));
}

}  // namespace
}  // namespace kvl::saving
