#pragma once
#include <string>

namespace store {

// The folder of the running program file, ending in "/", as it was at the
// first call, which main() makes at start: kept for the whole run, so that a
// program whose folder is moved or renamed while it runs goes on naming the
// file it started with (and finds it gone) rather than follow the folder.
// Tests may point it elsewhere; nothing else changes it.
std::string programFolder();
void setProgramFolderForTests(const std::string& folder);

}  // namespace store
