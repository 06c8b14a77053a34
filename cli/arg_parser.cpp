/*
 * Parses a command's words into options and positional arguments, and checks the item numbers that
 * commands take. ParseArgs makes one left-to-right pass, consuming the next word as the value of a
 * valued option and stopping at the first error. ParseOneItemArgs combines it with ItemNumber and
 * UsageError for commands that take one file and an optional --item.
 */
#include "cli/arg_parser.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_host.h"

namespace kvlcli {

std::optional<std::string> ParsedArgs::Option(const std::string& name) const {
  auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags) {
  ParsedArgs parsed;
  auto has = [](const std::vector<std::string>& names, const std::string& a) {
    return std::find(names.begin(), names.end(), a) != names.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Valued names are checked before flags, so a name in both lists takes a value; a repeated
    // option keeps its last value.
    if (has(valued, a)) {
      if (i + 1 >= args.size()) {
        parsed.error = "Option " + a + " needs a value.";
        return parsed;
      }
      parsed.options[a] = args[++i];
    } else if (has(flags, a)) {
      parsed.options[a] = "1";
    } else if (a.size() > 1 && a[0] == '-') {
      parsed.error = "Unknown option: " + a;
      return parsed;
    } else {
      parsed.positional.push_back(a);
    }
  }
  return parsed;
}

std::optional<unsigned long> ParseCount(const std::string& text) {
  // At most nine digits keeps the value at or below 999999999, so the loop cannot overflow
  // unsigned long.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  // Zero, including "000", is refused because counts start at 1.
  if (value == 0) return std::nullopt;
  return value;
}

std::optional<unsigned long> ItemNumber(const ParsedArgs& parsed) {
  auto text = parsed.Option("--item");
  return text ? ParseCount(*text) : std::optional<unsigned long>(1);
}

int UsageError(const Command& command, const std::string& error) {
  std::fprintf(stderr, "%s\nUsage: kvlcli %s\n", error.c_str(), command.synopsis);
  return 2;
}

std::optional<OneItemArgs> ParseOneItemArgs(const Command& command, const Args& args) {
  ParsedArgs parsed = ParseArgs(args, {"--item"});
  // The comma expression prints the usage and then yields nullopt.
  if (!parsed.error.empty()) return UsageError(command, parsed.error), std::nullopt;
  if (parsed.positional.size() != 1) return UsageError(command, "Name one file."), std::nullopt;
  auto item = ItemNumber(parsed);
  if (!item) return UsageError(command, "--item takes a number from 1."), std::nullopt;
  return OneItemArgs{FullPath(parsed.positional[0]), *item};
}

}  // namespace kvlcli
