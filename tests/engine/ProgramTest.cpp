// The lexmora program itself: its command line, exit codes and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

RunResult Lexmora(const std::vector<std::string>& args) {
    std::string cmd = Quote(LEXMORA_EXE);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1 </dev/null";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lexmora-program-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(Program, RunsTenHeadlessFramesAndExitsCleanly) {
    RunResult r = Lexmora({"--headless", "--frames", "10", "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(Program, HelpListsEveryOption) {
    RunResult r = Lexmora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--help", "--version", "--headless", "--scene", "--level", "--seed",
                               "--frames", "--screenshot", "--autoplay", "--data-dir", "--list-scenes",
                               "--monkey"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(Program, VersionPrintsTheVersion) {
    RunResult r = Lexmora({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find(std::string("lexmora ") + LEXMORA_VERSION), std::string::npos) << r.output;
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // part of what it says
};

class ProgramRejects : public Program, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(ProgramRejects, ExitsNonZeroWithAMessage) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir.string()};
    for (const auto& a : GetParam().args) args.push_back(a);
    RunResult r = Lexmora(args);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_LT(r.exitCode, 128) << "killed by a signal: " << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramRejects,
    ::testing::Values(BadArgs{"FramesNotANumber", {"--frames", "x"}, "--frames"},
                      BadArgs{"FramesPartlyANumber", {"--frames", "10x"}, "'10x'"},
                      BadArgs{"FramesZero",
                              {"--frames", "0"},
                              "--frames needs a whole number of at least 1, not '0'"},
                      BadArgs{"FramesOutOfRange", {"--frames", "99999999999999999999"}, "of at least 1, not"},
                      BadArgs{"FramesMissing", {"--frames"}, "--frames"},
                      BadArgs{"SeedTooLarge", {"--seed", "99999999999"}, "--seed"},
                      BadArgs{"SeedNegative", {"--seed", "-1"}, "--seed"},
                      BadArgs{"DataDirEmpty", {"--frames", "3", "--data-dir", ""}, "--data-dir needs a folder"},
                      BadArgs{"UnknownOption", {"--no-such-option"}, "--no-such-option"},
                      BadArgs{"UnknownScene", {"--frames", "3", "--scene", "NoSuchScene"}, "NoSuchScene"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
