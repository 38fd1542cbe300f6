#pragma once
// One language of the localization table, parsed.
//
// The table is UTF-8 text, lines separated by LF (a CR before the LF stays part of the last cell),
// cells by '~', with no quoting:
//   line 1   a label, then the language names, one non-empty cell each (empty cells do not count)
//   line 2   N, the number of columns per language, then the N column names ("Text", "Font",
//            "Sprite" have a meaning; any other column holds texts)
//   line 3…  an id, then for each language of line 1 in order a block of N values
// The language at position k of line 1 (non-empty cells counted from 0) has its block at cells
// 1 + N·(k − 1) … N·k; a language at position 0 or not in line 1 gets the first block. Ids are trimmed
// of white space, values and N and the column names of spaces and double quotes; an empty value is
// no entry. A line with an empty id is skipped.
//
// A table that breaks these rules (no line 1 or 2, N not an integer, an entry line too short for the
// block, a column named twice, an id given twice) throws LocalizationError.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace BrelkPlugin::Localization::CSV {

class LocalizationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A font named by the table, found among the engine's resources.
struct LocalizedFont {
    std::string name;
    std::filesystem::path file;
    bool operator==(const LocalizedFont&) const = default;
};
// An image named by the table, found among the engine's resources.
struct LocalizedSprite {
    std::string name;
    std::filesystem::path file;
    bool operator==(const LocalizedSprite&) const = default;
};

// A text, or a font or an image; monostate when the named resource is missing.
using LocalizedValue = std::variant<std::monostate, std::string, LocalizedFont, LocalizedSprite>;

class LocalizationData {
public:
    const std::string separator = "~";
    const std::string trimChars = " \"";

    LocalizationData(const std::vector<std::string>& textLines, const std::string& language);

    // Column name → id → value.
    const std::map<std::string, std::map<std::string, LocalizedValue>>& data() const { return data_; }

    // Splits on one character, keeping empty pieces ("a~~b" gives three).
    static std::vector<std::string> Split(std::string_view text, char separator);

private:
    std::map<std::string, std::map<std::string, LocalizedValue>> data_;
};

}  // namespace BrelkPlugin::Localization::CSV
