/*
 * Builds demo archives in memory in several container formats from generated audio clips, and
 * lists their members as playlist lines. DemoArchives packs each clip list with
 * testgen::BuildArchive. ArchiveItems reopens an archive's bytes with the directory reader for the
 * format picked by its resource type, then walks the members, pairing each with the clip at the
 * same index. The clip order kept in a DemoArchive must therefore match the member order the
 * builder writes.
 */
#include "tools/demo/demo_archives.h"

#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/dsndarc/dsnd_format.h"
#include "plugins/resource/frame/archive_directory.h"
#include "plugins/resource/frame/memory_reader.h"
#include "plugins/resource/grparc/grp_format.h"
#include "plugins/resource/wadarc/wad_format.h"
#include "tools/testgen/archive_builder.h"

namespace kvl::demo {
namespace {

using testgen::ArchiveKind;

// Any type other than WAD, GRP or CLU reads as DSND, which is how the .s22 and .pig archives are
// both opened.
const archive::ArchiveFormat& FormatOf(const std::string& type) {
  if (type == "WAD") return archive::kWadFormat;
  if (type == "GRP") return archive::kGrpFormat;
  if (type == "CLU") return archive::kCluFormat;
  return archive::kDsndFormat;
}

// The clip bytes are copied into the builder's members, and the clips themselves are then kept in
// the DemoArchive for ArchiveItems.
DemoArchive MakeArchive(const std::string& name, ArchiveKind kind, const std::string& type, std::vector<Clip> clips) {
  std::vector<testgen::ArchiveMember> members;
  for (const Clip& clip : clips) members.push_back({clip.name, clip.bytes});
  return {{name, testgen::BuildArchive(kind, members)}, type, std::move(clips)};
}

}  // namespace

std::vector<DemoArchive> DemoArchives() {
  std::vector<DemoArchive> archives;
  archives.push_back(MakeArchive("Demo.wad", ArchiveKind::Wad, "WAD",
                                 {MemberClip("wav8", "DSTUNE1", 21), MemberClip("voc", "DSTUNE2", 22),
                                  MemberClip("wadsfx", "DSCHIME", 32)}));
  archives.push_back(MakeArchive("Demo.grp", ArchiveKind::Grp, "GRP",
                                 {MemberClip("voc", "INTRO.VOC", 23), MemberClip("cmp", "THEME.CMP", 24),
                                  MemberClip("xa", "SONG.XA", 25)}));
  archives.push_back(MakeArchive("Demo.s22", ArchiveKind::Dsnd, "DSND",
                                 {MemberClip("wav8", "CHIME", 26), MemberClip("wav8", "BELL", 27)}));
  // A Pig-built archive with resource type DSND, so it is read back with the DSND format.
  archives.push_back(MakeArchive("Demo.pig", ArchiveKind::Pig, "DSND",
                                 {MemberClip("wav8", "HORN", 28), MemberClip("voc", "GONG", 29)}));
  archives.push_back(MakeArchive("Demo.clu", ArchiveKind::Clu, "CLU",
                                 {MemberClip("apc", "", 30), MemberClip("wav8", "", 31),
                                  MemberClip("clusfx", "", 33)}));
  return archives;
}

std::vector<zpl::PlaylistLine> ArchiveItems(const DemoArchive& archive) {
  const archive::ArchiveFormat& format = FormatOf(archive.resourceType);
  archive::MemoryReader file(archive.file.bytes);
  std::optional<archive::OpenedDirectory> opened = archive::DetectDirectory(file, format);
  // If no directory is detected in the bytes, the archive yields no lines.
  if (!opened) return {};
  archive::MemberNamer namer(format, true);
  std::vector<zpl::PlaylistLine> lines;
  archive::WalkDirectory(file, format, *opened, [&](const archive::Member& member) {
    // A member with no clip at its index gets no line, and the callback returns false.
    if (member.index >= archive.members.size()) return false;
    const Clip& clip = archive.members[member.index];
    zpl::PlaylistLine line;
    line.resourceDataString = namer.Name(member);
    // For example, a VOC member named INTRO.VOC in the GRP archive is titled "voc in GRP:
    // INTRO.VOC".
    line.title = clip.audioType + " in " + archive.resourceType + ": " + line.resourceDataString;
    line.audioType = clip.audioType;
    line.resourceName = archive.file.name;
    line.resourceType = archive.resourceType;
    // Each line spans the whole member: start 0, length its size.
    line.start = 0;
    line.length = member.size;
    lines.push_back(line);
    return true;
  });
  return lines;
}

}  // namespace kvl::demo
