// The "Playlist" page: start-up, advance, repeat, shuffle, IntroScan, the
// CD drive markers, the playlist window's form and drag and drop.
#pragma once

#include "host/player/options/options_page.h"

namespace kvl::player::options {

// The IntroScan length field's text as seconds (0 to 32767), or -1 when it
// is not such a number.
long IntroScanSeconds(const std::string& text);

class PlaylistPage : public OptionsPage {
 public:
  using OptionsPage::OptionsPage;

 protected:
  void Init() override;
  void Command(int id, int code) override;
  bool Validate() override;
  void Apply() override;

 private:
  void FillCdDrives(int selected);
  void EnableDependents();
  void Defaults();
};

}  // namespace kvl::player::options
