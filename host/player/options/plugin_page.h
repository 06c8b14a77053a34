// The "AF Plug-Ins" and "RF Plug-Ins" pages: the kind's plug-in directory,
// the loaded plug-ins with their Config and About dialogs, and the switch
// that lets several plug-ins of the kind handle one file.
#pragma once

#include "host/player/options/options_page.h"
#include "host/player/options/options_resources.h"

namespace kvl::player::options {

enum class PluginKind { Audio, Resource };

// What the page calls for one listed plug-in.
struct PluginLine {
  std::string text;  // "%s %s (%s)": description, version, file name
  int(WINAPI* config)(HWND owner);
  int(WINAPI* about)(HWND owner);
};

std::vector<PluginLine> PluginLines(const host::PluginManager& plugins, PluginKind kind);

class PluginPage : public OptionsPage {
 public:
  PluginPage(app::Program& program, int index, PluginKind kind)
      : OptionsPage(program, index), kind_(kind) {}

 protected:
  void Init() override;
  void Command(int id, int code) override;
  bool ChangesSetting(int id) const override { return id == IDC_OPT_MULTIPLE; }
  void ListDoubleClick(int id) override;
  void Apply() override;

 private:
  const PluginLine* Selected() const;
  void EnableButtons();
  void ChooseDirectory();
  bool& Multiple() const;
  std::string& Directory() const;

  PluginKind kind_;
  std::vector<PluginLine> lines_;
};

}  // namespace kvl::player::options
