// main() of the window tests whose files must keep their modes: a superuser
// may write any file, whatever its mode or its folder's, so a test program
// started by one becomes the ordinary user "nobody" before anything else,
// and works from the temporary folder, which that user may enter (the build
// folder may lie where only its owner may). Its program folders lie on a
// small disk of their own, which a test may fill up (small_disk.h). The rest
// is the main() of every window test.
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "small_disk.h"

int runWindowTests(int argc, char** argv);

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

}  // namespace

int main(int argc, char** argv) {
    const bool root = geteuid() == 0;
    return testsupport::runWithSmallDisk(root ? Nobody : getuid(), root ? NoGroup : getgid(), [&] {
        if (root && (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0)) {
            std::perror("becoming an ordinary user");
            return EXIT_FAILURE;
        }
        // As a process that was started by that user: it may read its own
        // program file (/proc/self/exe), wherever the build lies.
        if (root) prctl(PR_SET_DUMPABLE, 1);
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        return runWindowTests(argc, argv);
    });
}
