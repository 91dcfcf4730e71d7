/*
 * Mounts a private tmpfs of SmallDiskBytes and runs the tests in a forked child that owns the
 * mount namespace, while the parent waits and then removes the mount point. The child, as root,
 * unshares a mount namespace; as any other user, it enters a user namespace that maps its own ids.
 * It then mounts and, when not root, drops every capability. Any failure is kept in whyNone, and
 * the tests still run, without a small disk folder.
 */
#include "small_disk.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// One SmallDisk per process: the child's copy is filled after the fork, so the parent's stays
// empty unless the fork fails.
SmallDisk& theSmallDisk() {
    static SmallDisk disk;
    return disk;
}

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

void writeFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    // A short write counts as a failure, as does a failed open.
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    if (!written) throw std::runtime_error(failed(std::string("writing ") + path));
}

// An ordinary user may mount in a user namespace of its own, in which it
// keeps its own user and group. Once in it, a user it could not keep would
// make no file of its own: the program ends.
void enterOwnUserNamespace() {
    const uid_t user = getuid();
    const gid_t group = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) throw std::runtime_error(failed("unshare(CLONE_NEWUSER)"));
    try {
        // setgroups must be denied before an unprivileged process may write gid_map.
        writeFile("/proc/self/setgroups", "deny");
        // Each map line gives the inside id, the outside id and a count: user 1000 maps to 1000,
        // for one id.
        writeFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1");
        writeFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keeping the user in a user namespace: %s\n", e.what());
        _exit(EXIT_FAILURE);
    }
}

// After the mount the tests run with no privilege left, as the user they
// are: file modes must hold for them.
void dropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) == 0) return;
    std::perror("dropping the capabilities of the user namespace");
    _exit(EXIT_FAILURE);
}

void mountSmallDisk(const fs::path& mountPoint, uid_t owner, gid_t group) {
    const bool root = geteuid() == 0;
    if (root) {
        if (unshare(CLONE_NEWNS) != 0) throw std::runtime_error(failed("unshare(CLONE_NEWNS)"));
    } else {
        enterOwnUserNamespace();
    }
    try {
        // Mounts made from here on stay in this namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            throw std::runtime_error(failed("making the mounts private"));
        const std::string options = "size=" + std::to_string(SmallDiskBytes) +
                                    ",mode=0755,uid=" + std::to_string(owner) + ",gid=" + std::to_string(group);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            throw std::runtime_error(failed("mounting a tmpfs on " + mountPoint.string()));
    } catch (const std::exception&) {
        // Capabilities are dropped on failure too, so the tests run without them either way.
        if (!root) dropCapabilities();
        throw;
    }
    if (!root) dropCapabilities();
}

}  // namespace

int runWithSmallDisk(uid_t owner, gid_t group, const std::function<int()>& tests) {
    const fs::path mountPoint = fs::temp_directory_path() / ("staffcall-small-disk-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directory(mountPoint, ec);
    const pid_t parent = getpid();
    // Flushing before the fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        theSmallDisk().whyNone = failed("no small disk for the test: fork");
        return tests();
    }
    if (child == 0) {
        // The child is killed if the parent dies, and it ends at once if the parent had already
        // gone before the death signal was set.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(EXIT_FAILURE);
        try {
            mountSmallDisk(mountPoint, owner, group);
            theSmallDisk().folder = mountPoint;
        } catch (const std::exception& e) {
            theSmallDisk().whyNone = "no small disk could be mounted for the test (" + std::string(e.what()) + ")";
        }
        // The tests' result becomes the child's exit status.
        std::exit(tests());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    fs::remove(mountPoint, ec);
    // A killed child gives 128 plus its signal: SIGKILL, which is 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const SmallDisk& smallDisk() { return theSmallDisk(); }

}  // namespace testsupport
