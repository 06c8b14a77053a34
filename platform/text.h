// Texts of the system's own encoding (file names, texts read from files by
// the plug-ins) as UTF-8, for output that must be UTF-8 (JSON).
#pragma once

#include <string>
#include <string_view>

namespace kvl::platform {

// Windows: from the ANSI code page. Elsewhere texts are UTF-8 already;
// bytes that are not valid UTF-8 are read as Latin-1.
std::string Utf8FromSystemText(const char* text);

// A text taken from an item (a member name, a title, a data string) as this
// system writes texts into file names and onto the console: Windows as it
// is (the ANSI code page); elsewhere as UTF-8, made as above.
std::string LocalText(const std::string& text);

// The characters of a text of the system's own encoding, one wide
// character each: Windows from the ANSI code page (UTF-16), elsewhere from
// UTF-8 (code points), bytes that are not valid UTF-8 read as Latin-1.
// Text that does not convert is kept as its bytes.
std::wstring WideFromSystemText(std::string_view text);

}  // namespace kvl::platform
