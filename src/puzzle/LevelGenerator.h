#pragma once
// The level buttons of a difficulty screen: button n on category d (GameManager::difficulty) plays level
// n + 3 × (d − 1) of the level data, stored in GameManager::levelNumber, and opens the mode's game-play
// screen 0.2 s later.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class LevelGenerator : public engine::Component {
public:
    // The difficulty screen the button was pressed on.
    std::string currentScene;
    // The difficulty screen whose game-play screens the buttons open, for a level choice that is not one
    // of them (a word pack's); empty: the screen the button was pressed on.
    std::string levelScreen;
    // The number of the last pressed level button.
    int difficultyLevel = 0;

    static constexpr float kOpenDelay = 0.2f;

    // Bound to each level button with its number.
    void DifficultyLevel(int levelNumber);

    // The level a button plays: n + 3 × (category − 1).
    static int LevelFor(int button, int category);
    // The game-play screen a difficulty screen's button n opens; empty when none.
    static std::string TargetScene(const std::string& difficultyScreen, int button);

private:
    engine::Routine OpenLevel();
};
