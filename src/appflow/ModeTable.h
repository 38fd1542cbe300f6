#pragma once
// The play modes, one entry each: the card of the mode choice, the colour of the mode's family (the
// scene loader's colour table), its category and level screens, what each level button opens, the
// board a word entry leads to, how back leaves its boards, whether word packs add topics to it, and the
// self-play driver of its screens. Every list of the modes' screens reads this table; a new mode is one
// entry here and its folder under src/modes/ (which registers the scenes the entry names).
#include <string>
#include <vector>

struct ModeEntry {
    std::string name;
    // The mode choice's card ("Mode_" + card), its label, picture and the character beside them.
    std::string card, label, picture, character;
    // Index into SceneBuilder::DefaultColors: the transition overlay, headers and buttons of the mode.
    int color = 6;
    // The category choice ("" when the mode has none) and the level choice.
    std::string categoryScreen, difficultyScreen;
    // What the level choice's buttons 1 to 3 open: one screen for all of them, or one each.
    std::vector<std::string> levelScreens;
    // The board the level screens lead to, when they are a word entry ("": they are the boards).
    std::string boardScreen;
    // Back from a level screen skips the level choice that led there (to the category choice).
    bool backSkipsLevelChoice = false;
    // The category choice shows the installed word packs' topics too.
    bool wordPacks = false;
    // The self-play driver of the level screens: "Autoplay" (straight lines) or "ZigZagAutoplay" (zigzag
    // traces, word entry). Boards after a word entry are straight-line boards.
    std::string autoplay;
};

class ModeTable {
public:
    // In the order of the mode choice's cards.
    static const std::vector<ModeEntry>& Modes();
    // The localization table's entry of a mode's label: "mode_" and its name in lower case ("mode_bigkids").
    static std::string LabelId(const ModeEntry& mode);
    // The mode a screen (category, level choice, level screen or board) belongs to; nullptr for none.
    static const ModeEntry* OfScene(const std::string& scene);
    // The index in Modes() of the mode a level screen or board belongs to; -1 for none.
    static int IndexOfBoard(const std::string& scene);
    // Every screen of a mode, category choice first.
    static std::vector<std::string> ScreensOf(const ModeEntry& mode);
    static bool IsCategoryScreen(const std::string& scene);
    static bool IsDifficultyScreen(const std::string& scene);
    // A level screen or a board after a word entry.
    static bool IsGameScreen(const std::string& scene);
    // What button n (1 to 3) of a level choice opens (a mode with one level screen: for any n); "" when
    // it is no level choice or no such button.
    static std::string LevelScreenFor(const std::string& difficultyScreen, int button);
    // Whether driver plays this level screen.
    static bool DrivenBy(const std::string& scene, const std::string& driver);
};
