// Runs the real binaries of the build, with their output and status captured.
#pragma once

#include <string>
#include <vector>

struct RunResult {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

std::string buildPath(const std::string& name);  // a file in the build directory
std::string sourcePath(const std::string& name); // a file in the source tree

// A fresh, empty directory for one test, in `base` or the temporary folder;
// removed when the test program ends (kept with LUMORA_KEEP_SCRATCH set).
std::string scratchDirectory(const std::string& name, const std::string& base = "");

// Runs `program` with `arguments` in `directory`, standard input from
// /dev/null, killed after `timeoutSeconds`. With `asNobody`, a test running
// as root runs the program as the unprivileged user, so file permissions
// apply to it as they would to a player.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory, int timeoutSeconds = 60, bool asNobody = false);

// Runs lumora-slides from the build with `arguments` in `directory`.
RunResult tool(const std::vector<std::string>& arguments, const std::string& directory);

// Writes `script` to a file and runs lumora-replay on it with the program's
// arguments; options (--no-mouse, --clock N) go before the script.
RunResult runReplay(const std::string& script, const std::vector<std::string>& programArguments,
                    const std::string& directory, const std::vector<std::string>& options = {});
