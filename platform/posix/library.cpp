#include "platform/library.h"

#include <dlfcn.h>

#include "plugin/kvl_errors.h"

namespace kvl::platform {

const char* LibrarySuffix() { return ".so"; }

// Each plug-in keeps its own symbols, so that two plug-ins built on the
// same frame never bind to each other's copies.
Module LoadPluginLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbol(Module module, const char* name) { return dlsym(module, name); }

void FreePluginLibrary(Module module) {
  if (module != nullptr) dlclose(module);
}

void SkipThreadNotifications(Module) {}

std::string LibraryMessage(Module module, unsigned id, size_t limit) {
  void* symbol = dlsym(module != nullptr ? module : RTLD_DEFAULT, KVL_STRING_TABLE_NAME);
  for (auto* s = static_cast<const KvlString*>(symbol); s != nullptr && s->Text != nullptr; ++s) {
    if (s->Id == id) return std::string(s->Text).substr(0, limit);
  }
  return {};
}

}  // namespace kvl::platform
