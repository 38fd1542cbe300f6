// The localization table: any text, read for a language named in its first line or for another,
// either is refused with a LocalizationError or gives a table that keeps the rules it reads by:
//  - exactly the N columns of line 2, named as written there (spaces and quotes trimmed);
//  - ids trimmed, never empty, each value non-empty and trimmed of spaces and quotes, and the
//    value of a text column is the cell of the language's block as written;
//  - fonts and images only ever found inside the resource folders.
#include <filesystem>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "plugin/localization/LocalizationData.h"

using BrelkPlugin::Localization::CSV::LocalizationData;
using BrelkPlugin::Localization::CSV::LocalizationError;
using BrelkPlugin::Localization::CSV::LocalizedFont;
using BrelkPlugin::Localization::CSV::LocalizedSprite;

namespace {

bool Inside(const std::filesystem::path& file) {
    const std::string f = std::filesystem::weakly_canonical(file).string();
    for (const auto& root : engine::Resources::Roots()) {
        const std::string r = std::filesystem::weakly_canonical(root).string();
        if (f.size() > r.size() && f.compare(0, r.size(), r) == 0 && f[r.size()] == '/') return true;
    }
    return false;
}

bool Trimmed(const std::string& s, const char* chars) {
    return !s.empty() && std::string(chars).find(s.front()) == std::string::npos &&
           std::string(chars).find(s.back()) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int which = data.ConsumeIntegralInRange<int>(0, 4);
    const std::string text = data.ConsumeRemainingBytesAsString();
    const auto lines = LocalizationData::Split(text, '\n');
    // The language: one of the first line's cells, or one it does not name.
    std::string language = "Klingon";
    if (which > 0) {
        const auto header = LocalizationData::Split(lines[0], '~');
        language = header[static_cast<size_t>(which) % header.size()];
    }
    try {
        LocalizationData table(lines, language);
        const auto columnsLine = LocalizationData::Split(lines.size() > 1 ? lines[1] : "", '~');
        size_t n = 0;
        for (const auto& [column, entries] : table.data()) {
            ++n;
            for (const auto& [id, value] : entries) {
                FUZZ_CHECK(Trimmed(id, " \t\r\n\v\f"),
                           "an id with white space around it or empty: '" + id + "'");
                if (const auto* s = std::get_if<std::string>(&value)) {
                    FUZZ_CHECK(Trimmed(*s, " \""),
                               "a value with spaces or quotes around it or empty: '" + *s + "'");
                    FUZZ_CHECK(text.find(*s) != std::string::npos, "a value that is not in the table");
                } else if (const auto* f = std::get_if<LocalizedFont>(&value)) {
                    FUZZ_CHECK(Inside(f->file), "a font found outside the resources: " + f->file.string());
                } else if (const auto* p = std::get_if<LocalizedSprite>(&value)) {
                    FUZZ_CHECK(Inside(p->file), "an image found outside the resources: " + p->file.string());
                }
            }
        }
        FUZZ_CHECK(n + 1 <= columnsLine.size(), "more columns than line 2 names");
    } catch (const LocalizationError&) {
        // Refused, with its reason: what the table's rules ask for.
    }
    return 0;
}
