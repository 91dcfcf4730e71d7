#pragma once
// A small file system of its own on which a test program's program folders
// lie, so that a test can fill it up as a user's disk fills: a tmpfs mounted
// by the main() of the programs whose tests run as an ordinary user, while it
// still may (as root before it becomes that user, or else in a user namespace
// of its own), in a mount namespace that is the program's own and goes with
// it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

inline constexpr uint64_t SmallDiskBytes = 1024 * 1024;

// Runs `tests` in a child process that has mounted the small disk (or knows
// why it could not) and has then stopped being able to mount, and gives its
// exit status; the mount point goes again once the child has ended. `owner`
// and `group` are whom the disk's top folder belongs to: the user the tests
// run as.
int runWithSmallDisk(uid_t owner, gid_t group, const std::function<int()>& tests);

// The top folder of the small disk; empty when there is none, and then
// `whyNone` says why.
struct SmallDisk {
    std::filesystem::path folder;
    std::string whyNone;
};
const SmallDisk& smallDisk();

}  // namespace testsupport
