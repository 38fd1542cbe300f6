// A small program of the browser build that lets a page test drive the browser's platform services
// (src/platform/web) directly: the preferences' store in local storage, the persistent folder in the
// browser's storage, and fetch. The page calls lexmora_probe with one JSON command and gets one JSON
// answer; a fetch (or the fetch and reading of an asset bundle, through the browser's zip reader) is
// started by one command and its outcome asked for by later ones, since it arrives
// from the browser's own event loop. tests/web/platform_test.js is the test that uses it.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/AssetBundle.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStoreFactory.h"
#include "engine/platform/PersistentFiles.h"
#include "engine/platform/Platform.h"
#include "platform/web/WebPlatform.h"

// clang-format off
EM_JS(void, lex_probe_bind, (), {
    LexmoraWeb.bind({ u8: () => HEAPU8, i32: () => HEAP32, f32: () => HEAPF32 });
});
// clang-format on

namespace {

using nlohmann::json;

// The returned strings are the wording the page sees under "status". The switch has no default,
// and a value outside its cases falls through to "?".
const char* StatusName(engine::StoreOutcome::Status s) {
    switch (s) {
        case engine::StoreOutcome::Status::Ok:
            return "ok";
        case engine::StoreOutcome::Status::Busy:
            return "busy";
        case engine::StoreOutcome::Status::Damaged:
            return "damaged";
        case engine::StoreOutcome::Status::Failed:
            return "failed";
    }
    return "?";
}

const char* ResultName(engine::HttpTransferResult r) {
    switch (r) {
        case engine::HttpTransferResult::Response:
            return "response";
        case engine::HttpTransferResult::Failed:
            return "failed";
        case engine::HttpTransferResult::TooLarge:
            return "too-large";
        case engine::HttpTransferResult::Aborted:
            return "aborted";
    }
    return "?";
}

// Builds the common core of the preference answers; Run adds further keys to the object where a
// command has more to report.
json Outcome(const engine::StoreOutcome& o) {
    return {{"status", StatusName(o.status)}, {"why", o.why}};
}

// Tags the value with its stored type, because a bare JSON number would not tell an int from a
// float: int 3 becomes {"i":3}, a string {"s":"..."}. The prefs-write command takes the same
// shape, so loaded values can be sent back unchanged.
json ValueOf(const engine::StoredValue& v) {
    if (auto* i = std::get_if<int>(&v)) return {{"i", *i}};
    if (auto* f = std::get_if<float>(&v)) return {{"f", *f}};
    return {{"s", std::get<std::string>(v)}};
}

struct Fetch {
    // Kept so that a later fetch-abort command can reach the running transfer.
    std::shared_ptr<engine::HttpTransfer> handle;
    int progressReports = 0;
    // A count rather than a flag, so a completion delivered twice shows up as 2.
    int completions = 0;
    json outcome;  // null until it completes
};
// Entries are not erased, so an outcome can be asked for repeatedly and a late callback still
// finds its record. Adding to a std::map leaves references to its other elements valid.
std::map<int, Fetch> fetches;
// Starts at 1, which leaves 0, the default for a command without an id, matching no fetch.
int nextFetch = 1;

json FilesResult(const engine::PersistentFiles::Result& r) {
    return {{"ok", r.ok}, {"error", r.error}};
}

// Carries out one command, chosen by "op". Missing fields take defaults, while a field of the
// wrong type makes the JSON library throw; lexmora_probe turns that into an error answer.
json Run(const json& c) {
    const auto& services = engine::Platform::Services();
    const std::string op = c.value("op", "");
    if (op == "prefs-load") {
        auto opened = services.keyValueStores->Open(c.value("location", ""));
        json answer = Outcome(opened.outcome);
        // Without a store the answer is just the outcome of opening, with neither "skipped" nor
        // "values".
        if (!opened.store) return answer;
        std::map<std::string, engine::StoredValue> entries;
        int skipped = 0;
        answer = Outcome(opened.store->LoadAll(entries, skipped));
        answer["skipped"] = skipped;
        // Set explicitly so that an empty store answers {} instead of leaving the key out.
        answer["values"] = json::object();
        for (auto& [k, v] : entries) answer["values"][k] = ValueOf(v);
        return answer;
    }
    if (op == "prefs-write") {
        auto opened = services.keyValueStores->Open(c.value("location", ""));
        if (!opened.store) return Outcome(opened.outcome);
        engine::KeyValueBatch batch;
        batch.clearFirst = c.value("clear", false);
        // Held in a named variable because items() refers to the object it walks and does not keep
        // a temporary alive.
        const json set = c.value("set", json::object());
        for (auto& [k, v] : set.items()) {
            if (v.contains("i"))
                batch.changes[k] = engine::StoredValue(v["i"].get<int>());
            else if (v.contains("f"))
                batch.changes[k] = engine::StoredValue(v["f"].get<float>());
            else
                batch.changes[k] = engine::StoredValue(v["s"].get<std::string>());
        }
        // An empty optional marks a key for removal. This runs after the "set" loop, so a key
        // named in both ends up removed.
        for (auto& k : c.value("remove", json::array())) batch.changes[k.get<std::string>()] = std::nullopt;
        return Outcome(opened.store->Write(batch, std::chrono::milliseconds(0)));
    }
    if (op == "prefs-move-aside") {
        std::string movedTo;
        json answer = Outcome(services.keyValueStores->MoveAside(c.value("location", ""), movedTo));
        answer["movedTo"] = movedTo;
        return answer;
    }
    engine::PersistentFiles& files = *services.files;
    const std::string path = c.value("path", "");
    if (op == "file-write") return FilesResult(files.Write(path, c.value("text", "")));
    if (op == "file-read") {
        std::string bytes;
        json answer = FilesResult(files.Read(path, bytes));
        answer["text"] = bytes;
        return answer;
    }
    if (op == "file-remove") return FilesResult(files.Remove(path));
    if (op == "folder-create") return FilesResult(files.CreateFolder(path));
    if (op == "folder-remove") return FilesResult(files.RemoveFolder(path));
    if (op == "file-list") {
        std::vector<std::string> names;
        json answer = FilesResult(files.ListFiles(path, names));
        answer["names"] = names;
        return answer;
    }
    if (op == "fetch" || op == "bundle-fetch") {
        const bool bundle = op == "bundle-fetch";
        const int id = nextFetch++;
        engine::HttpTransferRequest request;
        request.method = c.value("method", "GET");
        request.url = c.value("url", "");
        request.body = c.value("body", "");
        request.timeoutSeconds = c.value("timeout", 15.0);
        // The default limit is 8 << 20 = 8,388,608 bytes.
        request.maxBytes = c.value("maxBytes", static_cast<size_t>(8u << 20));
        const json headers = c.value("headers", json::object());
        for (auto& [k, v] : headers.items()) request.headers.emplace_back(k, v.get<std::string>());
        // The record is created before Start, so it exists however early a callback runs.
        Fetch& f = fetches[id];
        engine::HttpTransferCallbacks callbacks;
        // The callbacks capture the id and look the record up when called; the local reference f
        // would be gone by then.
        callbacks.onProgress = [id](uint64_t, uint64_t) { ++fetches[id].progressReports; };
        callbacks.onComplete = [id, bundle](engine::HttpTransferOutcome o) {
            Fetch& f = fetches[id];
            ++f.completions;
            // For a bundle the body is left out, since its bytes are archive data and not text;
            // what was read from it is reported under "bundle" instead.
            f.outcome = {{"result", ResultName(o.result)},
                         {"status", o.status},
                         {"body", bundle ? std::string() : std::string(o.body.begin(), o.body.end())},
                         {"error", o.error}};
            // Just the transfer result decides here; the HTTP status is not consulted before the
            // body is read as a bundle.
            if (!bundle || o.result != engine::HttpTransferResult::Response) return;
            // The bundle as the game reads a word pack it downloaded: checked whole, assets listed.
            std::string error;
            auto read = engine::AssetBundle::Read(
                std::make_shared<const std::string>(o.body.begin(), o.body.end()), error);
            // A reading error is nested inside "bundle", which keeps it apart from the transfer's
            // own "error" beside it.
            f.outcome["bundle"] = read ? json{{"name", read->name()},
                                              {"assets", read->GetAllAssetNames()},
                                              {"scenes", read->GetAllScenePaths()}}
                                       : json{{"error", error}};
        };
        f.handle = services.http->Start(std::move(request), std::move(callbacks));
        return {{"id", id}};
    }
    if (op == "fetch-result" || op == "fetch-abort") {
        auto it = fetches.find(c.value("id", 0));
        if (it == fetches.end()) return {{"error", "no such fetch"}};
        // After aborting, control goes on to the same answer as fetch-result: null if no
        // completion has been recorded yet.
        if (op == "fetch-abort") it->second.handle->Abort();
        // A copy, so the counters added below are current at each request and the stored outcome
        // stays as it was.
        json answer = it->second.outcome;
        if (answer.is_null()) return answer;
        answer["progressReports"] = it->second.progressReports;
        answer["completions"] = it->second.completions;
        return answer;
    }
    return {{"error", "unknown command " + op}};
}

}  // namespace

extern "C" {
// One command in, one answer out (allocated with malloc; the page frees it).
EMSCRIPTEN_KEEPALIVE char* lexmora_probe(const char* command) {
    json answer;
    // Malformed JSON and wrongly typed fields end up as an error answer, keeping those exceptions
    // from leaving the C function.
    try {
        answer = Run(json::parse(command));
    } catch (const std::exception& e) {
        answer = {{"error", std::string("the command failed: ") + e.what()}};
    }
    // Compact output. File contents and response bodies may hold bytes that are not UTF-8; the
    // replace handler substitutes U+FFFD where the default would throw, and this line is outside
    // the try block.
    const std::string text = answer.dump(-1, ' ', false, json::error_handler_t::replace);
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
}

int main() {
    // Must come before any command, because Run takes its stores, files and HTTP client from the
    // platform's services.
    engine::web::InstallWebPlatform();
    // Word packs name the game's builder of their scene; the probe reads them without building any.
    engine::BundleSceneBuilders::Register("WordPack", [](engine::Scene&, const engine::BundleScene&) {});
    // Passes functions that return the heap views, not the views themselves, since Emscripten
    // replaces those when the memory grows.
    lex_probe_bind();
    // Printed last, so the line means that the platform, the scene builder and the heap bindings
    // are in place; the flush pushes it out at once.
    std::printf("probe ready\n");
    std::fflush(stdout);
    return 0;
}
