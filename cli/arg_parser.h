// Splits a command's words into positional arguments and options that take
// a value ("-o OUT", "--item 2").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace kvlcli {

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::string error;  // empty when the words were understood

  std::optional<std::string> Option(const std::string& name) const;
};

// `valued` names the options that take a value; `flags` those that do not
// (stored with the value "1").
ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags = {});

// A positive whole number, or nothing.
std::optional<unsigned long> ParseCount(const std::string& text);

// The value of "--item" (1 when absent), or nothing when it is not a
// number from 1.
std::optional<unsigned long> ItemNumber(const ParsedArgs& parsed);

// Prints the error and the command's usage; returns the exit code 2.
int UsageError(const Command& command, const std::string& error);

// The arguments of a command on one item: FILE [--item N].
struct OneItemArgs {
  std::string path;  // full path
  unsigned long item;
};
// Nothing after UsageError (exit code 2) when they are not that.
std::optional<OneItemArgs> ParseOneItemArgs(const Command& command, const Args& args);

}  // namespace kvlcli
