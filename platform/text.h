// Texts of the system's own encoding (file names, texts read from files by
// the plug-ins) as UTF-8, for output that must be UTF-8 (JSON).
#pragma once

#include <string>

namespace kvl::platform {

// Windows: from the ANSI code page. Elsewhere texts are UTF-8 already;
// bytes that are not valid UTF-8 are read as Latin-1.
std::string Utf8FromSystemText(const char* text);

// A file name made of a text taken from an item (a member name, a title):
// Windows takes the text as it is; elsewhere file names are UTF-8, so the
// text is made UTF-8 as above, as Windows shows such a name too.
std::string FileNameFromText(const std::string& text);

}  // namespace kvl::platform
