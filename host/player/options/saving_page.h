// The "Saving" page: how names are chosen when several items are saved,
// the default file-name template and the wave format of multi-converting.
#pragma once

#include "host/player/options/options_page.h"
#include "host/player/options/options_resources.h"

namespace kvl::player::options {

class SavingPage : public OptionsPage {
 public:
  using OptionsPage::OptionsPage;

 protected:
  void Init() override;
  void Command(int id, int code) override;
  bool ChangesSetting(int id) const override { return id != IDC_OPT_DIR_BROWSE; }
  void Apply() override;

 private:
  void ShowTemplate(const SaveTemplate& t, int multiSave);
  void ChooseDirectoryRadio(int id);
  void ChooseTitleRadio(int id);
  void ChooseExtensionRadio(int id);
  void Browse();
};

}  // namespace kvl::player::options
