/*
 * Collects everything a forked child writes to a pipe, then reaps the child and reports its exit
 * code, or 128 plus the signal that ended it.
 */
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

ChildEnd readUntilChildEnds(int readEnd, pid_t child) {
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(readEnd);
    int status = 0;
    // Retries waitpid while a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

}  // namespace testsupport
