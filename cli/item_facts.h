// What "info" reports about the items of a file: the items as probe (or
// list, for a playlist file) finds them, and for each the PCM format its
// audio plug-in opens it with.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_host.h"

namespace kvlcli {

// The items of a file: a ".zpl" playlist's nodes, otherwise what probe
// finds (archive members included). False, with the reason in `error`
// (also shown on standard error), when the file cannot be read or holds no
// item.
bool FindFileItems(CliHost& host, const std::string& path, ItemList& items, std::string& error);

struct PcmFacts {
  unsigned long rate = 0;
  unsigned channels = 0;
  unsigned bits = 0;
};

struct ItemFacts {
  std::optional<PcmFacts> format;  // empty when the item cannot be opened
  std::string error;               // why it cannot be opened, one line
  unsigned long missingBytes = 0;  // see MissingBytes
};

// Opens the node as for playback, notes the format Open reports and closes
// it again; also notes the bytes its resource lacks.
ItemFacts OpenItemFacts(PlaylistNode* node);

// How many bytes of the item's range [Start, Start + Length) lie beyond the
// last byte its resource can read: a damaged or cut archive member or file
// ends before the item does. 0 when the whole range can be read, or when
// the resource cannot be opened at all.
unsigned long MissingBytes(const PlaylistNode* node);

// "TEXT: the file ends N bytes before the item does"
std::string MissingBytesWarning(const std::string& text, unsigned long missing);

// A text of the ANSI code page (as the plug-ins and Windows give file names
// and data strings) in UTF-8.
std::string Utf8FromAnsi(const char* text);

}  // namespace kvlcli
