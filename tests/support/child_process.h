#pragma once
// The end of a forked child that writes to a pipe: what it wrote, and how it
// ended.

#include <sys/types.h>

#include <string>

namespace testsupport {

struct ChildEnd {
    int status;  // the exit status, or 128 + the signal that ended it
    std::string output;
};

// Reads the pipe's read end until the child has closed its end, closes it,
// and waits for the child.
ChildEnd readUntilChildEnds(int readEnd, pid_t child);

}  // namespace testsupport
