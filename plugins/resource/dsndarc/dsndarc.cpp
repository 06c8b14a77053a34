// The DSND resource plug-in: Parallax DSND sound files and PIG files: every sound is a member "NAME.raw".
// Everything but the format and the texts comes from the archive frame.
#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/dsndarc/dsnd_format.h"
#include "plugins/resource/dsndarc/dsndarc_resources.h"

namespace kvl::archive {

namespace {

constexpr common::OptionSpec kOptionSpecs[] = {
    {"AskSelect", true, IDC_ASK_SELECT},
    {"AddIndex", true, KVL_ADD_INDEX_ID},
};
common::OptionTable g_options(kOptionSpecs);

ResourceFilePlugin g_descriptor =
    ArchiveDescriptor("OWZ DSND Resource File Plug-In", "v0.91",
                      "Parallax DSND Sound Resource Files (*.S11;*.S22)\0*.s11;*.s22\0Parallax PIG Resource Files (*.PIG)\0*.pig\0", "DSND");

const ArchivePlugin kPlugin = {
    &g_descriptor,
    &kDsndFormat,
    g_options.View(),
    KVL_DEFAULTS_ID,
    nullptr,
    {"Select files to process from archive: %s", KVL_SELECT_STATUS_ID, KVL_SELECT_PROGRESS_ID, 4, 3, 25,
     "Reading DSND file directory...", "%-12s\t%ld KB", false, false},
};

}  // namespace

const ArchivePlugin& ThisArchive() { return kPlugin; }

}  // namespace kvl::archive
