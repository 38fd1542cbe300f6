#include "common/LetterCase.h"

#include "common/WordLetters.h"
#include "engine/PlayerPrefs.h"

namespace {
constexpr std::string_view kLowerName = "abc";
constexpr std::string_view kUpperName = "ABC";
}  // namespace

bool LetterCase::IsLower() { return engine::PlayerPrefs::GetString(kPreference, "") == kLowerName; }

void LetterCase::Choose(bool lower) {
    engine::PlayerPrefs::SetString(kPreference, std::string(Name(lower)));
}

std::string_view LetterCase::Name(bool lower) { return lower ? kLowerName : kUpperName; }

std::string LetterCase::Shown(std::string_view text) {
    return IsLower() ? WordLetters::Lower(text) : std::string(text);
}

std::string LetterCase::TileText(char tile) { return Shown(WordLetters::TileText(tile)); }
