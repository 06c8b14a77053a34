// A resource plug-in of type "BLB" for tests only (not shipped): the sound
// decoder for BLB items accepts nothing else. It reads archives laid out as
// GRP files and hands out each member's stored name as its data string, so
// a test names its members by the BLB convention ("SOUND-4.07": shift 4,
// file type 7).
#include <windows.h>

#include "plugins/resource/frame/archive_plugin.h"
#include "plugins/resource/frame/frame_resources.h"
#include "plugins/resource/grparc/grp_format.h"
#include "tests/blbarc/blbarc_resources.h"

namespace kvl::archive {

namespace {

constexpr common::OptionSpec kOptionSpecs[] = {
    {"AskSelect", false, IDC_ASK_SELECT},
    {"AddIndex", false, KVL_ADD_INDEX_ID},
};
common::OptionTable g_options(kOptionSpecs);

ResourceFilePlugin g_descriptor =
    ArchiveDescriptor("Test BLB Resource File Plug-In", "v0.01", "Test BLB Files (*.BLB)\0*.blb\0", "BLB");

const ArchivePlugin kPlugin = {
    &g_descriptor,
    &kGrpFormat,
    g_options.View(),
    KVL_DEFAULTS_ID,
    nullptr,
    {"Select files to process from archive: %s", KVL_SELECT_STATUS_ID, KVL_SELECT_PROGRESS_ID, 6, 4, 25,
     "Reading BLB file directory...", "%-12s\t%ld KB", false, false},
};

}  // namespace

const ArchivePlugin& ThisArchive() { return kPlugin; }

}  // namespace kvl::archive
