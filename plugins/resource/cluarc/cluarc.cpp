// The CLU resource plug-in: Revolution cluster files: members without names, listed as "%08lX.CLUSFX" of their index.
// Everything but the format and the texts comes from the archive frame.
#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/cluarc/clu_format.h"
#include "plugins/resource/cluarc/cluarc_resources.h"

namespace kvl::archive {

namespace {

constexpr common::OptionSpec kOptionSpecs[] = {
    {"AskSelect", true, IDC_ASK_SELECT},
};
common::OptionTable g_options(kOptionSpecs);

ResourceFilePlugin g_descriptor =
    ArchiveDescriptor("OWZ CLU Resource File Plug-In", "v0.80",
                      "Revolution Cluster Files (*.CLU)\0*.clu\0", "CLU");

const ArchivePlugin kPlugin = {
    &g_descriptor,
    &kCluFormat,
    g_options.View(),
    KVL_DEFAULTS_ID,
    nullptr,
    {"Select files to process from archive: %s", KVL_SELECT_STATUS_ID, KVL_SELECT_PROGRESS_ID, 4, 3, 60,
     "Reading CLU file directory...", "%-15s\t%ld KB", false, true},
};

}  // namespace

const ArchivePlugin& ThisArchive() { return kPlugin; }

}  // namespace kvl::archive
