// Standard output: how it is buffered, and "-o -": a file written whole
// first and then copied to standard output, so that a reader of the pipe
// gets exact sizes in the file's header and nothing at all when the item
// fails.
#pragma once

#include <string>

namespace kvlcli {

// Whether an output option names standard output.
inline bool IsStandardOutput(const std::string& output) { return output == "-"; }

// Standard output reaches a file, a pipe or a device in large writes: the C
// library would write each line on its own to a character device such as
// NUL. A console keeps its line-by-line output. Called before any output.
void BufferStandardOutput();

// Writes the text and a line end to standard output as one block of the
// stream: Wine's C library hands the stream's buffer to the system at every
// line end that printf writes (it writes a character at a time), so lines
// printed by the thousand go through here.
void PrintLine(const std::string& text);

// False (after saying why on standard error) when standard output is a
// console: binary data is not written to a screen.
bool StandardOutputTakesBinary();

// Copies the file's bytes unchanged to standard output; false (after saying
// why on standard error) when it cannot be read or the pipe is closed. The
// file can be deleted meanwhile (it goes when the copy ends).
bool CopyToStandardOutput(const std::string& path);

}  // namespace kvlcli
