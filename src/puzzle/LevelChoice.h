#pragma once
// The level choice every mode's level screen is made of (the difficulty screens, a word pack's scene).
#include <optional>
#include <string>

// A level choice: the header in the family's colour, the chosen topic under it (when there is one) and
// the three level buttons with their labels; the buttons open the game-play screens of levelScreen's
// mode (empty: of the screen itself, as the difficulty screens do).
struct LevelChoice {
    int family = 0;
    std::string title;
    std::string titleId;  // the title's entry of the localization table ("": the title as it is)
    std::string modePicture;
    struct Topic {
        std::string picture;
        std::string name;
        std::string nameId;  // as titleId
    };
    std::optional<Topic> topic;
    const char* const* labels = nullptr;    // three labels
    const char* const* labelIds = nullptr;  // their entries of the localization table (none: as they are)
    std::string levelScreen;
};
void BuildLevelChoice(const LevelChoice& choice);
// The labels "1", "2", "3" of the level choices.
const char* const* LevelNumberLabels();
