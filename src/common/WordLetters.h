#pragma once
// The letters of the boards in each language of the words: how a word as written (UTF-8, any case, with
// its accents) becomes the letters of its tiles, how a tile's letter is drawn, and the letters the
// empty cells are filled with.
//
// A word's tile letters are a string of one byte per tile: 'A' .. 'Z', and in Spanish kEnye for Ñ (a
// letter of its own there; a tile holds one letter, and Ñ is two bytes in UTF-8). TileText gives the
// text a tile shows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class WordLanguage { English, French, Spanish };

namespace WordLetters {

inline constexpr int kLanguages = 3;
inline constexpr std::array<WordLanguage, kLanguages> kAll = {WordLanguage::English, WordLanguage::French,
                                                             WordLanguage::Spanish};

// The tile byte of Ñ on Spanish boards (Latin-1's code of the letter: no capital A-Z, no UTF-8 text).
inline constexpr char kEnye = '\xD1';

// The tile letters of a word as written: letters in capitals; French and English fold accents and
// ligatures (É → E, Ç → C, Œ → OE, Æ → AE, Ñ → N), Spanish folds the accented vowels (Á → A, Ü → U) and
// keeps Ñ (kEnye); hyphens and apostrophes are left out ("arc-en-ciel" → ARCENCIEL). Empty when the word
// holds anything else (a digit, a space, a letter outside Latin-1 and the two ligatures, bad UTF-8) or no
// letter at all.
std::string Fold(WordLanguage language, std::string_view written);

// Whether every byte of tiles is a tile letter of the language.
bool IsTileWord(WordLanguage language, std::string_view tiles);

// What a tile shows for its byte: "Ñ" for kEnye, the byte itself otherwise.
std::string TileText(char tile);
// The tile letters as text (each byte through TileText).
std::string TilesText(std::string_view tiles);
// The tile byte of a tile's text (the inverse of TileText, in capitals or small letters): its first
// byte, a small letter as its capital, kEnye for "Ñ" and "ñ".
char TileOf(std::string_view text);

// A written word in lower case: A-Z and the capitals of Latin-1 and Œ, Æ; everything else as it is.
std::string Lower(std::string_view written);

// The filler letters: weights of the tile letters in the language's words, for the random letters of
// the empty cells; the letters of FillerLetters with the weight of each at the same index.
std::string_view FillerLetters(WordLanguage language);
const std::array<int, 27>& FillerWeights(WordLanguage language);
// The sum of the weights: a filler letter is FillerLetter of a uniform draw from [0, FillerRange).
int FillerRange(WordLanguage language);
// The letter of a draw: the letter whose share of [0, FillerRange) holds it ('A' for a draw below 0).
char FillerLetter(WordLanguage language, int draw);

// "en", "fr", "es"; and back (nullopt for any other code).
std::string_view Code(WordLanguage language);
std::optional<WordLanguage> FromCode(std::string_view code);
// The language of an English language name ("French"); English for any language without words.
WordLanguage FromEnglishName(std::string_view name);
// The language's English name, as the localization table's header spells it: "English", "French", "Spanish".
std::string_view EnglishName(WordLanguage language);
// The language's own name: "English", "Français", "Español".
std::string_view NativeName(WordLanguage language);

}  // namespace WordLetters
