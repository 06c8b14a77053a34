// Checks that every read a plug-in makes stays inside the window it was
// given. Audio plug-ins get a HostStreamTable that forwards to the host's
// node streams and checks each Read against the stream's window; every
// resource plug-in's Read slot is wrapped the same way against its handle's
// size, which also covers ProbeAt, the one slot that may read a resource
// handle directly, and the host's scanner.
#pragma once

#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"

namespace kvl::sweep {

// Installs the checks into every loaded descriptor (once, after LoadAll).
void InstallReadChecks(const host::PluginManager& plugins);

// The violations seen since the last call, in words.
std::vector<std::string> TakeReadFaults();

}  // namespace kvl::sweep
