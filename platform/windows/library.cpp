/*
 * Maps the portable plug-in library calls onto LoadLibraryA, GetProcAddress, FreeLibrary and the
 * string resources of a loaded module.
 */
#include "platform/library.h"

#include <windows.h>

#include <vector>

namespace kvl::platform {

const char* LibrarySuffix() { return ".dll"; }

Module LoadPluginLibrary(const char* path) { return LoadLibraryA(path); }

void* LibrarySymbol(Module module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void FreePluginLibrary(Module module) { FreeLibrary(static_cast<HMODULE>(module)); }

void SkipThreadNotifications(Module module) { DisableThreadLibraryCalls(static_cast<HMODULE>(module)); }

std::string LibraryMessage(Module module, unsigned id, size_t limit) {
  // The extra element leaves room for the terminator, so up to limit characters are kept; a
  // missing string leaves the zero fill and gives an empty result.
  std::vector<char> text(limit + 1, '\0');
  // A null module reads the running executable's resources.
  HINSTANCE source = module != nullptr ? static_cast<HINSTANCE>(module) : GetModuleHandleA(nullptr);
  LoadStringA(source, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}

}  // namespace kvl::platform
