/*
 * Runs a command through the shell to its end and returns its exit code with everything it
 * printed.
 */
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

struct ShellResult {
    int status;
    /// Both output streams.
    std::string output;
};

inline ShellResult runShell(const std::string& command) {
    // The redirection applies to the shell itself, so it covers each command of a list like "a;
    // b".
    FILE* pipe = popen(("exec 2>&1; " + command).c_str(), "r");
    std::string output;
    for (int byte; (byte = std::fgetc(pipe)) != EOF;) {
        output += static_cast<char>(byte);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
