#pragma once
// The words of the boards in the game's language. A word is found on the board by its tile letters
// (WordLetters::Fold); its picture, its sticker and its spoken word belong to the picture's name, the
// English word of content/words.tsv ("CAT"), so that the sticker book is the same in every language.
// The French and Spanish words are in content/words-fr.tsv and words-es.tsv (a header line, then the
// picture's name and the word as written, with its accents, a tab apart); their levels are in
// wordSearch-fr.xml and wordSearch-es.xml. In English the tile letters are the picture's name.
//
// The game's language, of the words and of the screen texts alike: the stored choice (preference
// "WordLanguage": "en", "fr", "es"), else the system language (systemLanguage, filled by the program's
// start), else English. A stored value that is none of the three is logged and removed, and the system
// language holds again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/WordLetters.h"

class WordBook {
public:
    struct Word {
        std::string picture;  // the picture's name, capitals: "CAT"
        std::string written;  // the word as written: "chat", "éléphant"
        std::string tiles;    // its tile letters: "CHAT", "ELEPHANT"
    };

    // The table of a language's words from its text. Lines that are not a picture name (A-Z) and a word
    // with tile letters are skipped, each with a line in problems.
    static WordBook FromText(WordLanguage language, std::string_view tsv, std::vector<std::string>* problems);

    WordLanguage language = WordLanguage::English;
    std::vector<Word> words;

    // The entry of a word by its tile letters (any case), or nullptr.
    const Word* ByTiles(std::string_view tiles) const;
    // The entry of a picture's name (any case), or nullptr.
    const Word* ByPicture(std::string_view picture) const;

    // ---- the game's language ----
    static WordLanguage Current();
    // The stored choice, or nullopt when there is none (the first start) or it was damaged.
    static std::optional<WordLanguage> Chosen();
    // The language the system's language gives (English for one without words or without a hook).
    static WordLanguage SystemChoice();
    // Stores the choice; the boards from now on are in this language (the screen texts follow through
    // PluginManager::ChooseLanguage, which calls this).
    static void Choose(WordLanguage language);
    // The English name of the system's language ("French"), when the program has one to give.
    static inline std::function<std::string()> systemLanguage;
    // The book of a language, read once from its resource ("words-fr"); English's is empty.
    static const WordBook& Of(WordLanguage language);
    // The resource of a language's level document: "wordSearch", "wordSearch-fr", "wordSearch-es".
    static std::string LevelDocument(WordLanguage language);

    // A board's word (tile letters) in the current language: the picture's name ("CHAT" -> "CAT"); a word
    // that is no picture's word stays as it is. English: the word itself.
    static std::string PictureWord(std::string_view tiles);
    // How a board's word is listed: English as ever, the word itself; another language: the word as
    // written ("éléphant"), or its tile letters in lower case when it is in no table ("noel").
    static std::string ListedWord(std::string_view tiles);
    // The spoken word of a picture's name in the current language when that is not English:
    // "Words/fr/cat"; empty in English (ImageScriptable::SoundOf has it) and for a picture without a word.
    static std::string VoiceOf(std::string_view picture);
};
