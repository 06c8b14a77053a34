// The GRP resource plug-in: 3D Realms GRP archives: every stored file is a member.
// Everything but the format and the texts comes from the archive frame.
#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/grparc/grp_format.h"
#include "plugins/resource/grparc/grparc_resources.h"

namespace kvl::archive {

namespace {

constexpr common::OptionSpec kOptionSpecs[] = {
    {"AskSelect", true, IDC_ASK_SELECT},
    {"AddIndex", true, KVL_ADD_INDEX_ID},
};
common::OptionTable g_options(kOptionSpecs);

ResourceFilePlugin g_descriptor =
    ArchiveDescriptor("OWZ GRP Resource File Plug-In", "v0.90",
                      "3D Realms GRP Resource Files (*.GRP)\0*.grp\0", "GRP");

const ArchivePlugin kPlugin = {
    &g_descriptor,
    &kGrpFormat,
    g_options.View(),
    KVL_DEFAULTS_ID,
    "Thanks to the author of an earlier GRP tool.",
    {"Select files to process from archive: %s", KVL_SELECT_STATUS_ID, KVL_SELECT_PROGRESS_ID, 6, 4, 25,
     "Reading GRP file directory...", "%-12s\t%ld KB", true, false},
};

}  // namespace

const ArchivePlugin& ThisArchive() { return kPlugin; }

}  // namespace kvl::archive
