// The files an interruption deletes, kept by the platform's half of the
// interrupt cleanup; read and changed only inside an InterruptDeferred.
#pragma once

#include <string>
#include <vector>

namespace kvlcli {

std::vector<std::string>& RegisteredInterruptFiles();

}  // namespace kvlcli
