// The information dialog's texts and targets, platform-free: TEXT
// resources as edit-control text, and link targets.
#pragma once

#include <string>
#include <string_view>

namespace kvl::info {

// A TEXT resource's bytes as a multi-line edit control shows them: line
// ends become CR LF, a zero byte ends the text.
std::string EditControlText(std::string_view raw);

enum class LinkKind { Mail, Web };

// The target a link control opens: its caption, with "mailto:" or "http://"
// put in front unless it already begins with it in any letter case.
std::string LinkTarget(std::string_view caption, LinkKind kind);

}  // namespace kvl::info
