// The game archives of the demonstration folder and the names their
// plug-ins give the members, found by the archive frame's own directory
// walk and member naming.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_clips.h"
#include "tools/demo/demo_content.h"

namespace kvl::demo {

struct DemoArchive {
  DemoFile file;
  std::string resourceType;  // the type name of the archive plug-in
  std::vector<Clip> members;
};

// WAD, GRP, DSND, PIG and CLU archives, each holding a few clips.
std::vector<DemoArchive> DemoArchives();

// A playlist line per member, as adding the archive lists them (the
// frame's default "AddIndex" naming); empty when the frame does not read
// the archive back.
std::vector<zpl::PlaylistLine> ArchiveItems(const DemoArchive& archive);

}  // namespace kvl::demo
