// The lexmora program: command line, choice of backend, start-up.
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/SoftwareCanvas.h"
#include "backends/sdl/TtfFonts.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProgramFolders.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ReportingKeyValueStoreFactory.h"
#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/DesktopPlatform.h"
#include "appflow/ModeTable.h"
#include "plugin/BrelkPluginConfig.h"
#include "modes/wordsearch/Autoplay.h"
#include "selfplay/Monkey.h"
#include "modes/wordsearch/PuzzleScenes.h"
#include "selfplay/RoadAutoplay.h"
#include "selfplay/SceneCatalog.h"
#include "plugin/webview/native/WebViewHost.h"

// Where the installed game keeps its data and its web view's helper program: relative to the program's
// folder, and at the prefix it was built for (cmake/Install.cmake).
#if !defined(LEXMORA_DATA_FROM_PROGRAM) || !defined(LEXMORA_INSTALLED_DATA) || \
    !defined(LEXMORA_HELPER_FROM_PROGRAM) || !defined(LEXMORA_INSTALLED_HELPER)
#error "cmake/Install.cmake defines where the installed game keeps its data"
#endif

namespace {

const char* kUsage =
    "Usage: lexmora [options]\n"
    "A word-search game for young children.\n"
    "\n"
    "Options:\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "  --headless          run without a window or sound card (virtual clock, 60 frames a second)\n"
    "  --frames N          stop after N frames\n"
    "  --seed N            seed the random source, so a puzzle can be replayed\n"
    "  --data-dir DIR      keep preferences and caches in DIR (default: $XDG_DATA_HOME/lexmora)\n"
    "  --scene NAME        open the scene NAME after start-up\n"
    "  --level N           the level to play (with --scene)\n"
    "  --screenshot FILE   write the last frame drawn as a PNG file (after --frames N, 30 by default)\n"
    "  --autoplay          let the game play itself, printing what it does, until stopped\n"
    "  --puzzles N         with --autoplay: stop after N solved puzzles\n"
    "  --demo              play a short demo on its own: from the splash through every mode once,\n"
    "                      a line per screen and found word, then a summary (make run does this\n"
    "                      when there is no display)\n"
    "  --fullscreen        start the window in full screen (F11 switches)\n"
    "  --size WxH          the window's first size in pixels (540x960 by default; it can then be\n"
    "                      resized to any shape), or with --headless the screen's (1080x1920 by\n"
    "                      default, any shape); screenshots are taken at that size\n"
    "  --safe-area T,R,B,L with --headless: the screen's unsafe borders (a notch, rounded corners, a\n"
    "                      system bar), in pixels from the top, right, bottom and left edges, such\n"
    "                      as 0,0,120,0 for a home bar; the screens keep their buttons clear of them\n"
    "  --list-scenes       list the scenes and exit\n"
    "  --monkey N          throw N random taps, drags, touches, back presses and keys at the game, then\n"
    "                      print a summary; exits with 1 when an error was logged (use with --seed).\n"
    "                      It plays offline, so that a seed throws the same run however busy the\n"
    "                      machine is\n"
    "  --offline           use no network: every request fails at once (for runs that must repeat\n"
    "                      exactly, whatever the network does)\n"
    "  --log-debug         also print debug-level lines (each puzzle's words and how they were placed)\n"
    "  --log-saves         print a line before and after every write of the preferences (for tests\n"
    "                      that stop the game at random moments)\n"
    "  --set KEY=VALUE     change a setting of content/plugin-settings.ini for this run (repeatable)\n"
    "\n"
    "Files:\n"
    "  The pictures, sounds and words are read from " LEXMORA_DATA_FROM_PROGRAM ", relative to the\n"
    "  program's own folder, else from " LEXMORA_INSTALLED_DATA ".\n"
    "  Preferences, stickers and downloaded word packs are kept in $XDG_DATA_HOME/lexmora\n"
    "  (~/.local/share/lexmora), or in the folder of --data-dir.\n";

struct Options {
    bool headless = false;
    long long frames = 0;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string scene;
    int level = 0;
    std::string screenshot;
    bool autoplay = false;
    int puzzles = 0;
    bool demo = false;
    bool fullscreen = false;
    std::optional<engine::Vector2Int> size;              // --size WxH
    std::optional<std::array<long long, 4>> safeInsets;  // --safe-area T,R,B,L
    bool listScenes = false;
    long long monkey = 0;  // events to throw, 0: no monkey
    bool logSaves = false;
    bool offline = false;
    std::vector<std::string> settings;  // --set KEY=VALUE, in order
};

bool parseNumber(const char* text, long long& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

// Returns 0 to go on, or an exit code + 1.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "lexmora: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        // max defaults to no bound but the type's.
        auto number = [&](long long& out, long long min,
                          long long max = std::numeric_limits<long long>::max()) -> bool {
            const char* v = value("a number");
            if (!v) return false;
            if (!parseNumber(v, out) || out < min || out > max) {
                if (max == std::numeric_limits<long long>::max())
                    std::fprintf(stderr, "lexmora: %s needs a whole number of at least %lld, not '%s'\n",
                                 a.c_str(), min, v);
                else
                    std::fprintf(stderr, "lexmora: %s needs a whole number from %lld to %lld, not '%s'\n",
                                 a.c_str(), min, max, v);
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (a == "--version") {
            std::printf("lexmora %s\n", engine::Application::Version().c_str());
            return 1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!number(n, 1)) return 3;
            o.frames = n;
        } else if (a == "--seed") {
            if (!number(n, 0, 0xffffffffLL)) return 3;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return 3;
            // An empty name would quietly mean the default folder.
            if (*v == '\0') {
                std::fprintf(stderr, "lexmora: --data-dir needs a folder, not an empty name\n");
                return 3;
            }
            o.dataDir = v;
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return 3;
            o.scene = v;
        } else if (a == "--level") {
            if (!number(n, 1, 1000)) return 3;
            o.level = static_cast<int>(n);
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return 3;
            o.screenshot = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--puzzles") {
            if (!number(n, 1, 1000000)) return 3;
            o.puzzles = static_cast<int>(n);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--monkey") {
            if (!number(n, 1, 100000000)) return 3;
            o.monkey = n;
        } else if (a == "--log-saves") {
            o.logSaves = true;
        } else if (a == "--log-debug") {
            engine::Debug::SetDebugLevel(true);
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--size") {
            const char* v = value("a size such as 540x960");
            if (!v) return 3;
            const std::string text = v;
            const size_t x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(text.substr(0, x).c_str(), w) ||
                !parseNumber(text.substr(x + 1).c_str(), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(
                    stderr,
                    "lexmora: --size needs a width and a height from 64 to 8192, such as 540x960, not '%s'\n",
                    v);
                return 3;
            }
            o.size = engine::Vector2Int{static_cast<int>(w), static_cast<int>(h)};
        } else if (a == "--safe-area") {
            const char* v = value("four insets such as 0,0,120,0");
            if (!v) return 3;
            std::array<long long, 4> insets{};
            std::string rest = v;
            bool ok = true;
            for (size_t k = 0; k < 4 && ok; ++k) {
                const size_t comma = rest.find(',');
                const bool last = k == 3;
                if (last != (comma == std::string::npos)) ok = false;
                const std::string part = last ? rest : rest.substr(0, comma);
                ok = ok && parseNumber(part.c_str(), insets[k]) && insets[k] >= 0 && insets[k] <= 8192;
                if (!last && ok) rest = rest.substr(comma + 1);
            }
            if (!ok) {
                std::fprintf(stderr,
                             "lexmora: --safe-area needs four insets in pixels from 0 to 8192 (top, right, "
                             "bottom, left), such as 0,0,120,0, not '%s'\n",
                             v);
                return 3;
            }
            o.safeInsets = insets;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--set") {
            const char* v = value("KEY=VALUE");
            if (!v) return 3;
            o.settings.push_back(v);
        } else {
            std::fprintf(stderr, "lexmora: unknown option '%s' (see --help)\n", a.c_str());
            return 3;
        }
    }
    if (o.demo && (!o.scene.empty() || o.puzzles > 0 || o.autoplay)) {
        std::fprintf(stderr,
                     "lexmora: --demo walks the whole road from the splash screen by itself; it takes no "
                     "--scene, --autoplay or --puzzles\n");
        return 3;
    }
    return 0;
}

// The demo's account: what it printed and how it ended.
struct DemoReport {
    int screens = 0;
    int words = 0;
    int puzzles = 0;
    int problems = 0;  // errors of the log
    bool finished = false;
    bool gaveUp = false;
    std::string modesSolved;
    int modes = 0;
    int logListener = 0;
};

// Puts the road walker beside the driver, to walk through every mode once. Only "scene NAME" and
// "found WORD" lines are printed: the game's diagnostic log is left out, but for its errors, which go to
// stderr. Warnings stay out too: on a machine with no network every fetch of the services warns, and the
// game carries on with what it has.
RoadAutoplay* startDemo(Autoplay* driver, DemoReport& report) {
    engine::Debug::SetEcho(false);
    report.logListener = engine::Debug::AddListener([&report](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Log || e.type == engine::LogType::Warning) return;
        ++report.problems;
        const char* kind = e.type == engine::LogType::Error ? "error" : "exception";
        std::fprintf(stderr, "%s: %s\n", kind, e.message.c_str());
    });
    driver->print = [&report](const std::string& line) {
        auto startsWith = [&](const char* head) { return line.rfind(head, 0) == 0; };
        if (startsWith("scene ")) {
            ++report.screens;
        } else if (startsWith("found ")) {
            ++report.words;
        } else {
            if (startsWith("victory ")) ++report.puzzles;
            if (startsWith("no puzzle ")) {
                report.gaveUp = true;
                std::fprintf(stderr, "%s\n", line.c_str());
            }
            return;
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    RoadAutoplay* walker = RoadAutoplay::Launch(driver);
    walker->everyModeOnce = true;
    walker->onFinished = [&report] {
        report.finished = true;
        engine::Application::Quit();
    };
    return walker;
}

void noteModes(const RoadAutoplay* walker, DemoReport& report) {
    if (!walker) return;
    report.modes = walker->ModesSolved();
    for (int m = 0; m < RoadAutoplay::ModeCount(); ++m) {
        if (!walker->Solved(m)) continue;
        if (!report.modesSolved.empty()) report.modesSolved += ", ";
        report.modesSolved += ModeTable::Modes()[static_cast<size_t>(m)].card;
    }
}

// The one-line summary; the exit code is 0 only when the road was walked to its end.
int endDemo(const DemoReport& report) {
    engine::Debug::RemoveListener(report.logListener);
    engine::Debug::SetEcho(true);
    const int seconds = static_cast<int>(engine::Time::TimeSinceStart());
    std::string problems =
        report.problems ? ", " + std::to_string(report.problems) + " errors (above)" : std::string();
    if (report.finished) {
        std::printf(
            "demo: every mode played (%s): %d screens, %d words found, %d puzzles solved in %d min %02d s "
            "of play%s\n",
            report.modesSolved.c_str(), report.screens, report.words, report.puzzles, seconds / 60,
            seconds % 60, problems.c_str());
        return 0;
    }
    std::printf(
        "demo: stopped before the end%s: %d of %d modes played (%s), %d screens, %d words found, %d puzzles "
        "solved in %d min %02d s of play%s\n",
        report.gaveUp ? " (a screen had no puzzle)" : "", report.modes, RoadAutoplay::ModeCount(),
        report.modesSolved.empty() ? "none" : report.modesSolved.c_str(), report.screens, report.words,
        report.puzzles, seconds / 60, seconds % 60, problems.c_str());
    return 1;
}

// The game's data is content/ and media/ of the first folder that has them: relative to the program
// first (an installed or staged copy: LEXMORA_DATA_FROM_PROGRAM; the build tree: the program's own
// folder), then at the prefix the program was built for. The helper program is looked for the same way.
// False, with a message naming every folder looked in, when none has them.
bool findGameData() {
    namespace fs = std::filesystem;
    const fs::path here = engine::ProgramFolders::ExecutableFolder();
    std::vector<fs::path> folders;
    if (!here.empty()) folders = {here / LEXMORA_DATA_FROM_PROGRAM, here};
    folders.push_back(LEXMORA_INSTALLED_DATA);
    const engine::ProgramFolders::Search search =
        engine::ProgramFolders::FirstHolding(folders, {"content/wordSearch.xml", "media/CREDITS.md"});
    if (!search.found) {
        std::fprintf(stderr,
                     "lexmora: the game's data (content/wordSearch.xml and media/CREDITS.md) is in none of "
                     "the folders looked in: %s. Install the game again, or build it (make run).\n",
                     engine::ProgramFolders::Describe(search.lookedIn).c_str());
        return false;
    }
    engine::Resources::SetRoots({*search.found / "content", *search.found / "media"});
    std::vector<fs::path> helpers;
    if (!here.empty()) helpers = {here, here / LEXMORA_HELPER_FROM_PROGRAM};
    helpers.push_back(LEXMORA_INSTALLED_HELPER);
    BrelkPlugin::WebView::Native::WebViewHost::SetHelperFolders(std::move(helpers));
    return true;
}

// Writes the last frame drawn as a PNG: read back from the window, or drawn offscreen by the headless
// backend.
bool writeScreenshot(engine::Backend& backend, const std::string& file) {
    std::string error;
    if (!backend.SaveScreenshot(file, error)) {
        std::fprintf(stderr, "lexmora: no screenshot (%s)\n", error.c_str());
        return false;
    }
    std::printf("lexmora: screenshot written to %s\n", std::filesystem::absolute(file).string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::desktop::InstallDesktopPlatform();
    Options o;
    if (int r = parse(argc, argv, o)) return r - 1;

    if (std::string why = BrelkPlugin::BrelkPluginConfig::ApplyAssignments(o.settings); !why.empty()) {
        std::fprintf(stderr, "lexmora: --set: %s\n", why.c_str());
        return 2;
    }
    RegisterGameScenes();
    if (o.listScenes) {
        for (auto& s : engine::SceneManager::RegisteredScenes()) std::printf("%s\n", s.c_str());
        return 0;
    }
    if (!findGameData()) return 2;

    // A request's outcome comes in a frame that the network and the machine's load pick: what the screens
    // show then (a corner button or not) would make one seed throw different runs.
    if (o.monkey > 0) o.offline = true;
    if (o.offline) {
        // No HTTP client: a request fails in the frame after it is sent, never at a moment the network picks.
        engine::PlatformServices services = engine::Platform::Services();
        services.http = nullptr;
        engine::Platform::Install(std::move(services));
    }
    if (o.logSaves) {
        // Each line goes out whole and at once: a kill right after a write must find its line sent.
        engine::PlatformServices services = engine::Platform::Services();
        services.keyValueStores = std::make_shared<engine::ReportingKeyValueStoreFactory>(
            services.keyValueStores, [](const std::string& line) {
                const std::string whole = line + "\n";
                (void)!::write(STDOUT_FILENO, whole.data(), whole.size());
            });
        engine::Platform::Install(std::move(services));
    }
    // A monkey counts every error of the run, the start-up's included.
    if (o.monkey > 0) Monkey::CountErrorsFromNow();
    std::filesystem::path data =
        o.dataDir.empty() ? engine::PlayerPrefs::DefaultDataFolder() : std::filesystem::path(o.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    // Two copies on one folder would each write their own sticker book and settings over the other's.
    engine::desktop::DataFolderLock folderLock(data);
    if (folderLock.heldByAnother()) {
        std::fprintf(stderr,
                     "lexmora: another copy of the game is already running on the data folder %s; "
                     "this one does not start (close the other, or give this one another --data-dir)\n",
                     data.string().c_str());
        return 3;
    }
    // A folder that can't be locked (a read-only one) is used all the same: the store reports what it can't do.
    if (!folderLock.taken()) std::fprintf(stderr, "lexmora: %s\n", folderLock.error().c_str());
    engine::Application::SetPersistentDataPath(data);
    engine::PlayerPrefs::Open(data / engine::PlayerPrefs::FileName);
    const uint32_t seed = o.seed ? *o.seed : static_cast<uint32_t>(std::random_device{}());
    engine::Random::InitState(seed);

    std::unique_ptr<engine::Backend> backend;
    if (!o.headless) {
        std::string error;
        engine::SdlOptions so;
        so.fullscreen = o.fullscreen;
        if (o.size) {
            so.width = o.size->x;
            so.height = o.size->y;
        }
        backend = engine::CreateSdlBackend(so, error);
        if (!backend) std::fprintf(stderr, "lexmora: no window (%s); running headless\n", error.c_str());
    }
    if (!backend) {
        auto headless = o.size ? std::make_unique<engine::HeadlessBackend>(*o.size)
                               : std::make_unique<engine::HeadlessBackend>();
        // The guards count whole seconds of the wall clock: a monkey's run starts on a whole second, so
        // that the same seed throws the same run.
        if (o.monkey > 0) headless->SetWallClock(std::floor(headless->LocalUnixTime()));
        // The record of sounds played is for tests; in a long self-playing run it would only grow.
        headless->Sounds().SetRecording(false);
        if (o.safeInsets) {
            const auto [top, right, bottom, left] = *o.safeInsets;
            const engine::Vector2Int screen = headless->ScreenSize();
            const float width = float(screen.x - left - right), height = float(screen.y - top - bottom);
            if (width < 1 || height < 1) {
                std::fprintf(stderr, "lexmora: --safe-area leaves nothing of a %dx%d screen\n", screen.x,
                             screen.y);
                return 2;
            }
            headless->SetSafeArea(engine::Rect{float(left), float(bottom), width, height});
        }
        // Headless screenshots: the last frame is drawn once, offscreen, by the software renderer.
        if (!o.screenshot.empty()) headless->SetFrameWriter(&engine::SoftwareCanvas::WriteFramePNG);
        // Labels are fitted with the metrics of the fonts the software renderer draws with.
        headless->SetMeasurer(std::make_shared<engine::TtfFonts>());
        backend = std::move(headless);
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 30;
    // The demo takes some minutes of play; one that has not ended after half an hour never will.
    if (o.demo && o.frames == 0) o.frames = 30LL * 60 * engine::HeadlessBackend::kFramesPerSecond;

    int code = 0;
    {
        SetPuzzleLevel(o.level);
        engine::Engine eng(*backend);
        std::string start = o.scene.empty() ? StartSceneName() : o.scene;
        auto op = eng.LoadScene(start, engine::LoadSceneMode::Single, false);
        if (op->isDone() && !op->succeeded()) {
            std::fprintf(stderr, "lexmora: there is no scene named '%s' (see --list-scenes)\n",
                         start.c_str());
            code = 2;
        } else {
            DemoReport report;
            engine::Ref<RoadAutoplay> walker;
            if (o.demo) {
                walker = startDemo(Autoplay::Launch(0), report);
            } else if (o.autoplay) {
                Autoplay* driver = Autoplay::Launch(o.puzzles);
                // Without --scene the game walks the whole road from the splash, mode after mode.
                // With --scene it stays there; a panel over the screen is still answered as a child would.
                if (o.scene.empty())
                    RoadAutoplay::Launch(driver);
                else
                    RoadAutoplay::AnswerInterruptions(driver);
            }
            engine::Ref<Monkey> monkey = o.monkey > 0 ? Monkey::Launch(o.monkey, seed) : nullptr;
            if (monkey) {
                // An exception out of the frame loop ends the run, as it would for a player, but is
                // reported in the summary instead of taking the summary with it.
                try {
                    eng.Run(o.frames);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "lexmora: an exception escaped the frame loop: %s\n", e.what());
                    code = 1;
                } catch (...) {
                    std::fprintf(stderr, "lexmora: an unknown exception escaped the frame loop\n");
                    code = 1;
                }
                std::printf("%s\n", monkey->SummaryLine().c_str());
                std::fflush(stdout);
                if (monkey->Errors() > 0 || monkey->Exceptions() > 0) code = 1;
            } else {
                eng.Run(o.frames);
            }
            if (o.demo) {
                noteModes(walker.Get(), report);
                code = endDemo(report);
            }
            if (!o.screenshot.empty() && !writeScreenshot(*backend, o.screenshot)) code = 1;
        }
    }
    // The engine has stopped the network as it ended, with its objects still there to hear the outcomes.
    engine::PlayerPrefs::Close();
    return code;
}
