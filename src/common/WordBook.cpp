#include "common/WordBook.h"

#include <array>
#include <optional>

#include "common/ImageScriptable.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

namespace {
constexpr const char* kPreference = "WordLanguage";

bool IsPictureName(std::string_view name) {
    if (name.empty()) return false;
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
    return true;
}
}  // namespace

WordBook WordBook::FromText(WordLanguage language, std::string_view tsv, std::vector<std::string>* problems) {
    WordBook book;
    book.language = language;
    ImageScriptable::ForEachRow(tsv, [&](int line, std::string_view text) {
        if (text.empty()) return;
        const size_t tab = text.find('\t');
        const std::string_view picture = text.substr(0, tab);
        std::string_view written = tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
        written = written.substr(0, written.find('\t'));
        std::string tiles = WordLetters::Fold(language, written);
        if (!IsPictureName(picture) || tiles.empty()) {
            if (problems)
                problems->push_back("line " + std::to_string(line) + " (\"" + std::string(text) +
                                    "\") is no picture name and word");
            return;
        }
        book.words.push_back({ImageScriptable::ToUpper(picture), std::string(written), std::move(tiles)});
    });
    return book;
}

const WordBook::Word* WordBook::ByTiles(std::string_view tiles) const {
    const std::string upper = ImageScriptable::ToUpper(tiles);
    for (const Word& w : words)
        if (w.tiles == upper) return &w;
    return nullptr;
}

const WordBook::Word* WordBook::ByPicture(std::string_view picture) const {
    const std::string upper = ImageScriptable::ToUpper(picture);
    for (const Word& w : words)
        if (w.picture == upper) return &w;
    return nullptr;
}

std::optional<WordLanguage> WordBook::Chosen() {
    if (!engine::PlayerPrefs::HasKey(kPreference)) return std::nullopt;
    const std::string stored = engine::PlayerPrefs::GetString(kPreference, "");
    if (auto language = WordLetters::FromCode(stored)) return *language;
    // A value no version of the game writes (a damaged store, an edit by hand): the system's language
    // again, as at the first start, and the value goes so that the log says it once.
    engine::PlayerPrefs::DeleteKey(kPreference);
    engine::Debug::LogWarning("WordBook: the stored language \"" + stored + "\" is none of en, fr, es; the game takes " +
                              std::string(WordLetters::EnglishName(SystemChoice())) + ", the system's language");
    return std::nullopt;
}

WordLanguage WordBook::SystemChoice() {
    return systemLanguage ? WordLetters::FromEnglishName(systemLanguage()) : WordLanguage::English;
}

WordLanguage WordBook::Current() {
    if (auto chosen = Chosen()) return *chosen;
    return SystemChoice();
}

void WordBook::Choose(WordLanguage language) {
    engine::PlayerPrefs::SetString(kPreference, std::string(WordLetters::Code(language)));
}

const WordBook& WordBook::Of(WordLanguage language) {
    static std::array<std::optional<WordBook>, WordLetters::kLanguages> books;
    auto& book = books[static_cast<size_t>(language)];
    if (!book) {
        book = WordBook{};
        book->language = language;
        if (language != WordLanguage::English) {
            const std::string name = "words-" + std::string(WordLetters::Code(language));
            if (auto text = engine::Resources::LoadText(name)) {
                std::vector<std::string> problems;
                book = FromText(language, text->text, &problems);
                for (const std::string& p : problems) engine::Debug::LogWarning("WordBook: " + name + ": " + p);
            } else {
                engine::Debug::LogError("WordBook: the word table \"" + name + "\" is missing; its boards show no pictures");
            }
        }
    }
    return *book;
}

std::string WordBook::LevelDocument(WordLanguage language) {
    if (language == WordLanguage::English) return "wordSearch";
    return "wordSearch-" + std::string(WordLetters::Code(language));
}

std::string WordBook::PictureWord(std::string_view tiles) {
    const WordLanguage language = Current();
    if (language == WordLanguage::English) return std::string(tiles);
    const Word* w = Of(language).ByTiles(tiles);
    return w ? w->picture : std::string(tiles);
}

std::string WordBook::ListedWord(std::string_view tiles) {
    const WordLanguage language = Current();
    if (language == WordLanguage::English) return std::string(tiles);
    const Word* w = Of(language).ByTiles(tiles);
    return w ? w->written : WordLetters::Lower(WordLetters::TilesText(tiles));
}

std::string WordBook::VoiceOf(std::string_view picture) {
    const WordLanguage language = Current();
    if (language == WordLanguage::English) return {};
    const Word* w = Of(language).ByPicture(picture);
    if (!w) return {};
    return "Words/" + std::string(WordLetters::Code(language)) + "/" + ImageScriptable::ToLower(w->picture);
}
