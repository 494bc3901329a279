/*
 * Runs the built programs as child processes, returning what they wrote and how they ended, and
 * makes the scratch folders they work in. tool and runReplay only put together a path and
 * arguments; both go through runProgram, which forks, gathers standard output and error from two
 * pipes until both close or the time is up, and then collects the child's status. The folders are
 * kept in a list, which a handler registered with the first of them works through at exit.
 */
#include "support/replay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

std::string buildPath(const std::string& name) { return std::string(LUMORA_BUILD_DIR) + "/" + name; }
std::string sourcePath(const std::string& name) { return std::string(LUMORA_SOURCE_DIR) + "/" + name; }

namespace {

// Scratch folders go when the test program ends (not when a forked child
// does), unless LUMORA_KEEP_SCRATCH is set to look at them.
std::vector<std::string> scratchFolders;
// 0 until the first folder is made, which is also how scratchDirectory knows to register the
// clean-up just once.
pid_t scratchOwner = 0;

void removeScratchFolders() {
    if (::getpid() != scratchOwner || std::getenv("LUMORA_KEEP_SCRATCH") != nullptr) return;
    std::error_code ignored;
    for (const std::string& dir : scratchFolders) std::filesystem::remove_all(dir, ignored);
}

} // namespace

std::string scratchDirectory(const std::string& name, const std::string& base) {
    std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    std::string pattern = (parent / ("lumora-test-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return pattern; // the test fails on its first file
    if (scratchOwner == 0) {
        scratchOwner = ::getpid();
        std::atexit(removeScratchFolders);
    }
    scratchFolders.push_back(pattern);
    return pattern;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory, int timeoutSeconds, bool asNobody) {
    int out[2], err[2];
    RunResult result;
    if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
    pid_t child = ::fork();
    if (child == 0) {
        int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // _exit, unlike exit, skips the exit handlers and buffered output the child inherited from
        // the test program. 127 also stands for a program that could not be started.
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        constexpr uid_t Nobody = 65534;
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group.
        if (asNobody && ::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(127);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends had to be closed first, or its reads would never see the end of the
    // output.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        // Worked out afresh each round, so a program that keeps writing gets no extra time.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        if (::poll(fds, 2, left) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(fds[i].fd);
                // poll passes over a negative descriptor, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(got));
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asked first, as the SIGKILL would otherwise be reported as 128 + 9 = 137.
    if (killed) {
        result.status = -2; // timed out: the program hung
    } else if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.status = 128 + WTERMSIG(status);
    }
    return result;
}

RunResult tool(const std::vector<std::string>& arguments, const std::string& directory) {
    return runProgram(buildPath("lumora-slides"), arguments, directory);
}

RunResult runReplay(const std::string& script, const std::vector<std::string>& programArguments,
                    const std::string& directory, const std::vector<std::string>& options) {
    std::string scriptPath = directory + "/replay.script";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(scriptPath) << script;
    std::vector<std::string> arguments = options;
    arguments.push_back(scriptPath);
    arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
    return runProgram(buildPath("lumora-replay"), arguments, directory);
}
