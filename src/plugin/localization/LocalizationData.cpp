#include "plugin/localization/LocalizationData.h"

#include <cctype>
#include <charconv>
#include <set>

#include "engine/Resources.h"

namespace BrelkPlugin::Localization::CSV {
namespace {

std::string trim(std::string_view s, std::string_view chars) {
    size_t b = s.find_first_not_of(chars);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(chars);
    return std::string(s.substr(b, e - b + 1));
}

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::vector<std::string> LocalizationData::Split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
}

LocalizationData::LocalizationData(const std::vector<std::string>& lines, const std::string& language) {
    const char sep = separator[0];
    if (lines.size() < 1) throw LocalizationError("The localization table has no header line");
    if (lines.size() < 2) throw LocalizationError("The localization table has no line of columns (line 2)");

    // 1. The language's position among the header's non-empty cells.
    int position = -1;
    {
        int k = 0;
        for (auto& cell : Split(lines[0], sep)) {
            if (cell.empty()) continue;
            if (equalsIgnoreCase(cell, language)) {
                position = k;
                break;
            }
            ++k;
        }
    }

    // 2. The columns.
    auto columnsLine = Split(lines[1], sep);
    std::string nText = trim(columnsLine[0], trimChars);
    long long n = 0;
    {
        const char* b = nText.data();
        const char* e = b + nText.size();
        if (b != e && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, e, n);
        if (nText.empty() || ec != std::errc() || p != e || n < 0 || n > 100000)
            throw LocalizationError("Line 2 of the localization table: '" + nText + "' is not a number of columns");
    }
    const size_t columns = static_cast<size_t>(n);
    if (columnsLine.size() < columns + 1)
        throw LocalizationError("Line 2 of the localization table names fewer than " + std::to_string(columns) + " columns");
    std::vector<std::string> names;
    for (size_t i = 1; i <= columns; ++i) {
        std::string name = trim(columnsLine[i], trimChars);
        if (data_.count(name)) throw LocalizationError("The localization table has the column '" + name + "' twice");
        data_[name];
        names.push_back(name);
    }

    // 3. The entries.
    const size_t start = 1 + columns * static_cast<size_t>(position > 1 ? position - 1 : 0);
    std::set<std::string> ids;
    for (size_t l = 2; l < lines.size(); ++l) {
        auto cells = Split(lines[l], sep);
        std::string id = trim(cells[0], kWhiteSpace);
        if (id.empty()) continue;
        if (cells.size() < start + columns)
            throw LocalizationError("Line " + std::to_string(l + 1) + " of the localization table (id '" + id +
                                    "') has " + std::to_string(cells.size()) + " cells, fewer than the " +
                                    std::to_string(start + columns) + " that " + language + " needs");
        if (!ids.insert(id).second)
            throw LocalizationError("The localization table has the id '" + id + "' twice (line " + std::to_string(l + 1) + ")");
        for (size_t c = 0; c < columns; ++c) {
            std::string v = trim(cells[start + c], trimChars);
            if (v.empty()) continue;
            const std::string& column = names[c];
            LocalizedValue value;
            if (column == "Font") {
                if (auto f = engine::Resources::Find(v, {".ttf", ".otf", ""})) value = LocalizedFont{v, *f};
            } else if (column == "Sprite") {
                if (auto f = engine::Resources::FindImage(v)) value = LocalizedSprite{v, *f};
            } else {
                value = v;
            }
            data_[column][id] = std::move(value);
        }
    }
}

}  // namespace BrelkPlugin::Localization::CSV
