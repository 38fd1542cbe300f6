#pragma once
// Runs of real programs for the tests (the game, the media tools): a shell command with its output
// (stdout and stderr together) and its exit code, 128 + the signal's number when a signal ended it.
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;   // -1: the command could not be started
    std::string output;  // stdout and stderr together

    // Runs a shell command (stdin from /dev/null) to its end.
    static ProgramRun Shell(const std::string& command);
    // Runs a program with its arguments, each quoted for the shell.
    static ProgramRun Of(const std::string& program, const std::vector<std::string>& args);
#ifdef LEXMORA_EXE
    // The game program the tests were built with.
    static ProgramRun Lexmora(const std::vector<std::string>& args) {
        return Of(LEXMORA_EXE, args);
    }
#endif

    // The lines of the output; without the empty ones unless asked.
    std::vector<std::string> Lines(bool keepEmpty = false) const;
};

// A word for the shell in single quotes, whatever it holds.
std::string ShellQuote(const std::string& word);

}  // namespace testsupport
