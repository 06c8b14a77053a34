// A kvlcli command: a name, a one-line synopsis, a help text and a runner.
#pragma once

#include <string>
#include <vector>

namespace kvlcli {

using Args = std::vector<std::string>;  // the words after the command name

struct Command {
  const char* name;
  const char* synopsis;  // "decode FILE -o OUT.wav [--item N]"
  const char* help;      // what it does, shown by "kvlcli help NAME" and --help
  int (*run)(const Args& args);
};

// Every command, in the order "kvlcli --help" lists them.
const std::vector<Command>& AllCommands();

}  // namespace kvlcli
