#pragma once
#include <string>

namespace store {

// The folder of the running program file, ending in "/". Tests may point it
// elsewhere; nothing else changes it.
std::string programFolder();
void setProgramFolderForTests(const std::string& folder);

}  // namespace store
