// The WAD resource plug-in: id Software WAD files: every lump is a member.
// Everything but the format and the texts comes from the archive frame.
#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/wadarc/wad_format.h"
#include "plugins/resource/wadarc/wadarc_resources.h"

namespace kvl::archive {

namespace {

constexpr common::OptionSpec kOptionSpecs[] = {
    {"AskSelect", true, IDC_ASK_SELECT},
    {"AddIndex", true, KVL_ADD_INDEX_ID},
};
common::OptionTable g_options(kOptionSpecs);

ResourceFilePlugin g_descriptor =
    ArchiveDescriptor("OWZ WAD Resource File Plug-In", "v0.91",
                      "ID Software WAD Resource Files (*.WAD)\0*.wad\0", "WAD");

const ArchivePlugin kPlugin = {
    &g_descriptor,
    &kWadFormat,
    g_options.View(),
    KVL_DEFAULTS_ID,
    "Follows the published WAD file description by its author.",
    {"Select lumps to process from archive: %s", KVL_SELECT_STATUS_ID, KVL_SELECT_PROGRESS_ID, 6, 4, 21,
     "Reading WAD lump directory...", "%-8s\t%ld KB", false, false},
};

}  // namespace

const ArchivePlugin& ThisArchive() { return kPlugin; }

}  // namespace kvl::archive
