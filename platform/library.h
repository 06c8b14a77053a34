// The platform's loader for plug-in libraries, and the messages a library
// keeps for its error codes.
#pragma once

#include <string>

namespace kvl::platform {

using Module = void*;

// The file-name ending of a plug-in library here (".dll", ".so").
const char* LibrarySuffix();
// Null when the library cannot be loaded.
Module LoadPluginLibrary(const char* path);
// The exported function or datum `name`, null when missing.
void* LibrarySymbol(Module module, const char* name);
void FreePluginLibrary(Module module);
// Tells the system the library needs no per-thread notifications.
void SkipThreadNotifications(Module module);
// Message `id` of the library's string table (the program's own when
// `module` is null), at most `limit` characters; empty when it has none.
std::string LibraryMessage(Module module, unsigned id, size_t limit);

}  // namespace kvl::platform
