// The DSND archive format for the archive frame. Platform-free.
#pragma once

#include "plugins/resource/frame/archive_format.h"

namespace kvl::archive {

extern const ArchiveFormat kDsndFormat;

}  // namespace kvl::archive
