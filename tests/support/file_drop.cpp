/*
 * Builds an HDROP in movable global memory: a DROPFILES header followed by each path with its
 * terminator and one more terminator after the last.
 */
#include "tests/support/file_drop.h"

#include <shlobj.h>

#include <cstring>

namespace kvl::test {

HDROP MakeFileDrop(const std::vector<std::string>& files, POINT point) {
  // The extra byte is the final empty string; GHND zero-fills it, and fWide stays 0, so paths are
  // read as ANSI.
  size_t size = sizeof(DROPFILES) + 1;
  for (const std::string& f : files) size += f.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, size);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  char* at = reinterpret_cast<char*>(drop + 1);
  for (const std::string& f : files) {
    std::memcpy(at, f.c_str(), f.size() + 1);
    at += f.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

}  // namespace kvl::test
