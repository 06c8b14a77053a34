// What the user sees while the playing time is walked out of a movie: on
// Windows the modeless "Walking" window with its progress bar; nothing
// where there are no windows.
#pragma once

#include <memory>

#include "plugin/kvl_plugin.h"
#include "plugins/audio/frame/byte_source.h"
#include "plugins/audio/frame/walk_observer.h"

namespace kvl::mvedec {

// The walk's observer that shows it; it goes away with its pointer.
class WalkDisplay : public audio::WalkObserver {
 public:
  virtual ~WalkDisplay() = default;
};

// The display for a walk over `source`, or null for none.
std::unique_ptr<WalkDisplay> ShowWalk(const AudioFilePlugin& plugin, audio::ByteSource& source);

}  // namespace kvl::mvedec
