/*
 * Runs a command line through popen and collects what it prints and how it ends; Of builds that
 * line from quoted words, and Lines splits the result.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace testsupport {

std::string ShellQuote(const std::string& word) {
    std::string q = "'";
    // A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ProgramRun ProgramRun::Shell(const std::string& command) {
    const std::string cmd = command + " 2>&1 </dev/null";
    ProgramRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = ::pclose(p);
    // popen starts a shell, so a program that isn't there gives the shell's 127, not -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

ProgramRun ProgramRun::Of(const std::string& program, const std::vector<std::string>& args) {
    std::string cmd = ShellQuote(program);
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    return Shell(cmd);
}

std::vector<std::string> ProgramRun::Lines(bool keepEmpty) const {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (keepEmpty || !line.empty()) out.push_back(line);
    return out;
}

}  // namespace testsupport
