/*
 * Build of ShowWalk without windows: time walks run unobserved.
 */
#include "plugins/audio/mvedec/mve_walk_display.h"

namespace kvl::mvedec {

std::unique_ptr<WalkDisplay> ShowWalk(const AudioFilePlugin&, audio::ByteSource&) { return nullptr; }

}  // namespace kvl::mvedec
