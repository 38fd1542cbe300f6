#include "common/WordLetters.h"

#include <cstdint>

namespace WordLetters {

namespace {

// The next code point of text from at (advanced past it); -1 for bad UTF-8.
long NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    long cp = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return -1;
    }
    if (at + static_cast<size_t>(extra) >= text.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(at + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The base capital of a Latin-1 letter from U+00C0 to U+00FF, 0 for the signs among them (×, ÷) and for
// the letters that fold to two (Æ, ß, æ) or none (Ð, Þ, ð, þ).
char Latin1Base(long cp) {
    static constexpr char kBase[64 + 1] =
        "AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0\0"   // U+00C0 .. U+00DF
        "AAAAAA\0CEEEEIIII\0NOOOOO\0OUUUUY\0Y";   // U+00E0 .. U+00FF
    return kBase[cp - 0xC0];
}

}  // namespace

std::string Fold(WordLanguage language, std::string_view written) {
    std::string tiles;
    size_t at = 0;
    while (at < written.size()) {
        const long cp = NextCodePoint(written, at);
        if (cp < 0) return {};
        if (cp >= 'a' && cp <= 'z') {
            tiles += static_cast<char>(cp - 'a' + 'A');
        } else if (cp >= 'A' && cp <= 'Z') {
            tiles += static_cast<char>(cp);
        } else if (cp == '-' || cp == '\'' || cp == 0x2019) {
            continue;  // hyphens and apostrophes join the letters, they are no tiles
        } else if (cp == 0xD1 || cp == 0xF1) {
            tiles += language == WordLanguage::Spanish ? kEnye : 'N';
        } else if (cp == 0x152 || cp == 0x153) {
            tiles += "OE";
        } else if (cp == 0xC6 || cp == 0xE6) {
            tiles += "AE";
        } else if (cp >= 0xC0 && cp <= 0xFF && Latin1Base(cp)) {
            tiles += Latin1Base(cp);
        } else {
            return {};
        }
    }
    return tiles;
}

bool IsTileWord(WordLanguage language, std::string_view tiles) {
    if (tiles.empty()) return false;
    for (char ch : tiles)
        if (!((ch >= 'A' && ch <= 'Z') || (ch == kEnye && language == WordLanguage::Spanish))) return false;
    return true;
}

std::string TileText(char tile) { return tile == kEnye ? std::string("\xC3\x91") : std::string(1, tile); }

std::string TilesText(std::string_view tiles) {
    std::string out;
    for (char ch : tiles) out += TileText(ch);
    return out;
}

char TileOf(std::string_view text) {
    if (text.substr(0, 2) == "\xC3\x91" || text.substr(0, 2) == "\xC3\xB1") return kEnye;
    if (text.empty()) return '\0';
    const char first = text[0];
    return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
}

std::string Lower(std::string_view written) {
    std::string out;
    size_t at = 0;
    while (at < written.size()) {
        const size_t from = at;
        long cp = NextCodePoint(written, at);
        if (cp < 0) {  // not UTF-8: the rest as it is
            out.append(written.substr(from));
            break;
        }
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
        else if (cp == 0x152) cp = 0x153;
        else if (cp == 0x178) cp = 0xFF;
        if (cp >= 0x10000) {
            out.append(written.substr(from, at - from));
            continue;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

namespace {
// Letter frequencies of running text, per ten thousand letters, accents folded (Ñ apart in Spanish);
// every letter at least 1, so that no letter is missing from the boards.
constexpr std::array<int, 27> kUniform = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
//                                       A    B   C    D    E     F    G   H   I    J   K  L    M
constexpr std::array<int, 27> kFrench = {764, 90, 326, 367, 1471, 107, 87, 74, 753, 61, 5, 546, 297,
                                         //  N    O    P    Q   R    S    T    U    V    W  X   Y   Z  Ñ
                                         710, 580, 252, 136, 669, 795, 724, 631, 184, 11, 43, 31, 33, 0};
constexpr std::array<int, 27> kSpanish = {1253, 142, 468, 586, 1368, 69, 101, 70, 625, 44, 2, 497, 315,
                                          671,  868, 251, 88,  687,  798, 463, 393, 90, 1, 22, 90, 52, 31};
}  // namespace

std::string_view FillerLetters(WordLanguage) {
    static const std::string kLetters = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + kEnye;
    return kLetters;
}

const std::array<int, 27>& FillerWeights(WordLanguage language) {
    switch (language) {
        case WordLanguage::French: return kFrench;
        case WordLanguage::Spanish: return kSpanish;
        case WordLanguage::English: break;
    }
    return kUniform;
}

int FillerRange(WordLanguage language) {
    int total = 0;
    for (int w : FillerWeights(language)) total += w;
    return total;
}

char FillerLetter(WordLanguage language, int draw) {
    const auto& weights = FillerWeights(language);
    size_t k = 0;
    while (k + 1 < weights.size() && draw >= weights[k]) draw -= weights[k++];
    return FillerLetters(language)[k];
}

namespace {
// The names of each language: its code, its English name (the localization table's) and its own.
struct Names {
    std::string_view code, english, native;
};
const Names& NamesOf(WordLanguage language) {
    static const Names names[kLanguages] = {{"en", "English", "English"},
                                            {"fr", "French", "Fran\xC3\xA7" "ais"},
                                            {"es", "Spanish", "Espa\xC3\xB1ol"}};
    const auto k = static_cast<size_t>(language);
    return names[k < static_cast<size_t>(kLanguages) ? k : 0];
}
}  // namespace

std::string_view Code(WordLanguage language) { return NamesOf(language).code; }

std::optional<WordLanguage> FromCode(std::string_view code) {
    for (WordLanguage language : kAll)
        if (Code(language) == code) return language;
    return std::nullopt;
}

std::string_view EnglishName(WordLanguage language) { return NamesOf(language).english; }

WordLanguage FromEnglishName(std::string_view name) {
    for (WordLanguage language : kAll)
        if (EnglishName(language) == name) return language;
    return WordLanguage::English;
}

std::string_view NativeName(WordLanguage language) { return NamesOf(language).native; }

}  // namespace WordLetters
