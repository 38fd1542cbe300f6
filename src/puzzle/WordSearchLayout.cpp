#include "puzzle/WordSearchLayout.h"

#include <algorithm>
#include <utility>

namespace {

bool isSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v'; }

// Row and column step of one letter.
void rowColumnStep(int dimen1, bool forward1, int& dr, int& dc) {
    switch (dimen1) {
        case 1: dr = 0; dc = 1; break;
        case 2: dr = 1; dc = 0; break;
        case 3: dr = 1; dc = 1; break;
        default: dr = 1; dc = -1; break;
    }
    if (!forward1) {
        dr = -dr;
        dc = -dc;
    }
}

// Smallest and largest start index along one axis such that start + step * extent stays in [0, g).
void axisRange(int step, int extent, int g, int& lo, int& hi) {
    lo = step < 0 ? extent : 0;
    hi = step > 0 ? g - 1 - extent : g - 1;
}

}  // namespace

WordSearchLayout::WordSearchLayout(RandomRange range, LogSink log) : range_(std::move(range)), log_(std::move(log)) {}

void WordSearchLayout::resetPuzzle() {
    gridX = 9;
    column = 0;
    wordsCount = 0;
    letters.clear();
    questionArray.clear();
    placedWords.clear();
    diagnostics.clear();
    words.clear();
    word.clear();
    boolList.clear();
    startList.clear();
    posRows_ = posColumns_ = 0;
    forward = true;
    posOrNot = false;
    posOrNot1 = false;
    placeStraight = false;
    attempCounter = 0;
    dimen = 0;
    restartCount = 0;
}

std::string WordSearchLayout::GenerateGrid(const LevelEntry& level) {
    resetPuzzle();
    wordsCount = level.wordsCount;
    questring = level.questring;
    gridX = level.gridSize;
    if (logging()) log("questring = " + questring);

    if (gridX < 1 || gridX > kMaxGridSize) {
        return "gridSize " + std::to_string(gridX) + " is outside 1.." + std::to_string(kMaxGridSize);
    }
    if (wordsCount < 1) return "wordsCount " + std::to_string(wordsCount) + " is not a positive number";

    words = splitPool(questring);
    if (static_cast<size_t>(wordsCount) > words.size()) {
        return "wordsCount " + std::to_string(wordsCount) + " is larger than the pool of " +
               std::to_string(words.size()) + " words";
    }
    cleanWords(words);
    if (words.empty()) return "the word pool \"" + questring + "\" holds no word that can be placed";
    Mix(words);

    const size_t drawn = std::min(static_cast<size_t>(wordsCount), words.size());
    if (drawn < static_cast<size_t>(wordsCount)) {
        diagnostics.push_back("the pool holds only " + std::to_string(words.size()) + " usable words; the puzzle hides " +
                              std::to_string(drawn) + " instead of " + std::to_string(wordsCount));
    }
    questionArray.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(drawn));
    log(questionArray.front());

    removeRepeatedWords();
    sizeGrid();
    fillRandomLetters();
    FetchResults();
    return {};
}

std::string WordSearchLayout::GenerateUserGrid(const std::vector<std::string>& finalUserInputs,
                                               DifficultyLecvel difficultyLevel) {
    resetPuzzle();
    _difficultyLecvel = difficultyLevel;
    const int d = static_cast<int>(difficultyLevel);
    if (d >= 0 && d <= 2) {
        static constexpr int kSides[] = {7, 9, 12};
        gridX = kSides[d];
        wordsCount = 2 * d + 5;
    }
    questionArray = finalUserInputs;
    cleanWords(questionArray);
    if (questionArray.empty()) return "the make-your-own puzzle has no word that can be placed";
    log(questionArray.front());

    removeRepeatedWords();
    sizeGrid();
    fillRandomLetters();
    FetchResults();
    return {};
}

std::vector<std::string> WordSearchLayout::splitPool(std::string_view pool) {
    std::vector<std::string> pieces;
    pieces.reserve(static_cast<size_t>(std::count(pool.begin(), pool.end(), ',')) + 1);
    size_t begin = 0;
    while (true) {
        const size_t comma = pool.find(',', begin);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(pool.substr(begin));
            return pieces;
        }
        pieces.emplace_back(pool.substr(begin, comma - begin));
        begin = comma + 1;
    }
}

void WordSearchLayout::cleanWords(std::vector<std::string>& list) {
    size_t kept = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        std::string w = std::move(list[k]);
        size_t first = 0, last = w.size();
        while (first < last && isSpace(w[first])) ++first;
        while (last > first && isSpace(w[last - 1])) --last;
        if (last < w.size()) w.erase(last);
        if (first > 0) w.erase(0, first);

        if (w.empty()) {
            diagnostics.push_back("dropped an empty word");
            continue;
        }
        bool lettersOnly = true;
        for (char& ch : w) {
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (ch < 'A' || ch > 'Z') lettersOnly = false;
        }
        if (!lettersOnly) {
            diagnostics.push_back("dropped word \"" + w + "\": only the letters A to Z can be placed");
            continue;
        }
        if (static_cast<int>(w.size()) > kMaxGridSize) {
            diagnostics.push_back("dropped word \"" + w + "\": longer than " + std::to_string(kMaxGridSize) + " letters");
            continue;
        }
        if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept), w) !=
            list.begin() + static_cast<std::ptrdiff_t>(kept)) {
            diagnostics.push_back("dropped repeated word \"" + w + "\"");
            continue;
        }
        list[kept++] = std::move(w);
    }
    list.resize(kept);
}

void WordSearchLayout::removeRepeatedWords() {
    size_t kept = 0;
    for (size_t k = 0; k < questionArray.size(); ++k) {
        const auto end = questionArray.begin() + static_cast<std::ptrdiff_t>(kept);
        if (std::find(questionArray.begin(), end, questionArray[k]) != end) continue;
        if (kept != k) questionArray[kept] = std::move(questionArray[k]);
        ++kept;
    }
    questionArray.resize(kept);
}

void WordSearchLayout::sizeGrid() {
    int longest = 0;
    for (const std::string& w : questionArray) longest = std::max(longest, static_cast<int>(w.size()));
    if (longest > gridX) gridX = longest;
    column = gridX;
}

void WordSearchLayout::fillRandomLetters() {
    static constexpr int kLettersPerDraw = 6;
    static constexpr int kDrawRange = 26 * 26 * 26 * 26 * 26 * 26;
    const int cells = gridX * gridX;
    letters.resize(static_cast<size_t>(cells));
    for (int i = 0; i < cells; i += kLettersPerDraw) {
        int draw = range_(0, kDrawRange);
        for (int k = i; k < std::min(cells, i + kLettersPerDraw); ++k) {
            letters[static_cast<size_t>(k)] = static_cast<char>(65 + draw % 26);
            draw /= 26;
        }
    }
    boolList.assign(static_cast<size_t>(cells), 0);
    startList.assign(static_cast<size_t>(cells), 0);
}

void WordSearchLayout::FetchResults() {
    // Words are upper case since cleanWords.
    Shuffle(questionArray);
    placeStraight = false;
    restartCount = 0;
    placedWords.clear();
    placedWords.reserve(questionArray.size());

    std::vector<std::string> leftOut;
    size_t a = 0;
    while (a < questionArray.size()) {
        word = questionArray[a];
        if (placeWord()) {
            ++a;
            continue;
        }
        log("ultiCounter  ultiCounter  ");
        if (restartCount < kMaxRestarts) {
            // Fallback: free every cell (the letters written so far stay as filler), stop rotating
            // the direction and place again from the first word.
            ++restartCount;
            placeStraight = true;
            dimen = 1;
            std::fill(boolList.begin(), boolList.end(), 0);
            std::fill(startList.begin(), startList.end(), 0);
            placedWords.clear();
            a = 0;
            continue;
        }
        // Out of restarts: keep what fits and leave this word out of the puzzle.
        leftOut.push_back(word);
        questionArray.erase(questionArray.begin() + static_cast<std::ptrdiff_t>(a));
    }
    if (!leftOut.empty()) {
        std::string message = "could not place every word after " + std::to_string(restartCount) +
                              " restarts on a " + std::to_string(gridX) + "x" + std::to_string(gridX) +
                              " grid; left out:";
        for (const std::string& w : leftOut) message += " " + w;
        diagnostics.push_back(std::move(message));
    }
}

bool WordSearchLayout::placeWord() {
    for (int tries = 0; tries < kTriesPerWord; ++tries) {
        attempCounter = 0;
        if (!placeStraight) dimen = dimen == 4 ? 1 : dimen + 1;

        int direction;
        if (IsKidsScene) {
            forward = true;
            direction = range_(1, 3);
        } else {
            direction = dimen;
            forward = range_(0, 3) != 0;
        }

        calculatePos(direction, forward);
        const int n = posCount();
        if (n == 0) continue;  // only when the word is longer than the grid, which sizeGrid prevents
        const int step = stepOf(direction, forward);

        // Every candidate is tried once, from a randomly drawn one onwards.
        int b = range_(0, n);
        int cell = posAt(b);
        posOrNot = fitsAt(cell, step);
        if (posOrNot) {
            writeAt(cell, step, direction, forward);
            log("call putWords 1");
            return true;
        }
        if (n == 1) {
            log("using this condition because in if else we subtract 2 from length");
            continue;
        }
        // The scan walks the candidate rectangle in cell order from b, wrapping to its start.
        posOrNot1 = false;
        int candidateColumn = posColumn_ + b % posColumns_;
        while (attempCounter < n - 1) {
            ++attempCounter;
            if (++b == n) {
                b = 0;
                cell = posAt(0);
                candidateColumn = posColumn_;
            } else if (++candidateColumn == posColumn_ + posColumns_) {
                candidateColumn = posColumn_;
                cell += gridX - posColumns_ + 1;
            } else {
                ++cell;
            }
            posOrNot1 = fitsAt(cell, step);
            if (posOrNot1) {
                writeAt(cell, step, direction, forward);
                log("call putWords 2");
                return true;
            }
        }
    }
    return false;
}

int WordSearchLayout::stepOf(int dimen1, bool forward1) const {
    int dr, dc;
    rowColumnStep(dimen1, forward1, dr, dc);
    return dr * gridX + dc;
}

void WordSearchLayout::calculatePos(int dimen1, bool forward1) {
    posRows_ = posColumns_ = 0;
    const int g = gridX;
    const int extent = static_cast<int>(word.size()) - 1;
    if (extent < 0 || extent >= g) return;
    int dr, dc;
    rowColumnStep(dimen1, forward1, dr, dc);
    int rHi, cHi;
    axisRange(dr, extent, g, posRow_, rHi);
    axisRange(dc, extent, g, posColumn_, cHi);
    posRows_ = rHi - posRow_ + 1;
    posColumns_ = cHi - posColumn_ + 1;
}

bool WordSearchLayout::checkGrid(int input, int dimenTemp1, bool tempforward1) const {
    return fitsAt(input, stepOf(dimenTemp1, tempforward1));
}

bool WordSearchLayout::fitsAt(int cell, int step) const {
    if (startList[static_cast<size_t>(cell)]) return false;
    const char* const placedAt = boolList.data();
    for (char ch : word) {
        const char placed = placedAt[cell];
        if (placed && placed != ch) return false;
        cell += step;
    }
    return true;
}

void WordSearchLayout::putWords(int input, int dimenTemp1, bool tempforward1) {
    writeAt(input, stepOf(dimenTemp1, tempforward1), dimenTemp1, tempforward1);
}

void WordSearchLayout::writeAt(int cell, int step, int dimen1, bool forward1) {
    PlacedWord& placed = placedWords.emplace_back();
    placed.word = word;
    placed.dimen = dimen1;
    placed.forward = forward1;
    placed.startCell = cell;
    placed.step = step;
    startList[static_cast<size_t>(cell)] = 1;
    for (char ch : word) {
        const size_t at = static_cast<size_t>(cell);
        letters[at] = ch;
        boolList[at] = ch;
        cell += step;
    }
}
