#pragma once
// Which letters the child reads: capitals ("ABC", the default) or small letters ("abc", a grown-up's
// choice for early readers, kept in the preferences under kPreference). The tiles, the word list and the
// picture pop-up show their letters through it; the answers are the tile letters (capitals) whatever is
// shown, so the choice never changes what counts as found.
#include <string>
#include <string_view>

class LetterCase {
public:
    // "LetterCase": "abc" for small letters, "ABC" (or absent, or anything else) for capitals.
    static constexpr const char* kPreference = "LetterCase";

    static bool IsLower();
    static void Choose(bool lower);
    // What the choice is called on its switch: "ABC" or "abc".
    static std::string_view Name(bool lower);

    // Text as the child is shown it: in small letters when they are chosen (accents kept, Ñ as ñ), as it
    // is otherwise.
    static std::string Shown(std::string_view text);
    // A tile's text for its byte (WordLetters::TileText) in the chosen letters.
    static std::string TileText(char tile);
};
