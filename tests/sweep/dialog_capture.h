// Takes every dialog the sweep's thread would show (an InfoBox, a message
// box, any other) before it appears: when the dialog's initialisation has
// run, its caption and the texts of its controls are recorded and the
// dialog is ended with IDOK. So the InfoBox slot runs as it does for a
// user, its texts are read back, and no window is ever shown.
#pragma once

#include <string>
#include <vector>

namespace kvl::sweep {

class DialogCapture {
 public:
  DialogCapture();  // hooks the calling thread
  ~DialogCapture();
  DialogCapture(const DialogCapture&) = delete;
  DialogCapture& operator=(const DialogCapture&) = delete;

  // The dialogs ended since the last call: caption, then one line per
  // control text.
  std::vector<std::string> Take();
};

}  // namespace kvl::sweep
