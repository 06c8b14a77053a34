// Running a peer decoder (Debian's ffmpeg or sox) on bytes in memory, for
// the peer tests and benchmarks of the plug-ins' decoders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvl::testgen {

// True when the program is on the PATH.
bool HavePeer(const char* program);

// A temporary directory of this process's own, made on first use and
// removed when the process ends.
std::filesystem::path PrivateTempDir();

// Writes `file` to a temporary file named `name` (with its extension),
// runs the command made by replacing "{in}" and "{out}" with the input and
// a temporary output path, and returns the output file's bytes; empty when
// the command failed. Both files are removed again.
std::vector<uint8_t> RunPeer(const std::vector<uint8_t>& file, const std::string& name, const std::string& command);

// Writes bytes to a file named `name` in PrivateTempDir() and returns its
// path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Runs a shell command and returns its wall time in seconds; negative when
// it failed.
double TimeCommand(const std::string& command);

}  // namespace kvl::testgen
