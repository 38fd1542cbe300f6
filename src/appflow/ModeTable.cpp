#include "appflow/ModeTable.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

const std::vector<ModeEntry>& ModeTable::Modes() {
    static const std::vector<ModeEntry> modes{
        {"Kids", "SmallKids", "Little ones", "Icons/abc", "Pictures/duck", 0, "KidsCategory",
         "KidsDifficultyLevel", {"Kids"}, "", true, true, "Autoplay"},
        {"BigKids", "BigKids", "Big kids", "Icons/puzzle", "Pictures/lion", 1, "BigKidsCategory",
         "BigKidsDifficultyLevel", {"BigKids"}, "", true, false, "Autoplay"},
        {"ImageClue", "ImageClue", "Picture clues", "Icons/picture", "Pictures/cat", 2, "ImageClueCategory",
         "ImageClueDifficultyLevel", {"ImageClueEasy", "ImageClueMedium", "ImageClueHard"}, "", true, true,
         "Autoplay"},
        {"ZigZag", "ZigZag", "Zigzag words", "Icons/zigzag", "Pictures/monkey", 3, "ZigZagCategorySelect",
         "ZigZagDifficulty", {"ZigZag"}, "", true, false, "ZigZagAutoplay"},
        // The level buttons are the three difficulties, each opening its own word entry.
        {"Generator", "Generator", "Make your own", "Icons/pencil", "Pictures/panda", 5, "",
         "GeneratorDifficulty", {"GeneratorEasy", "GeneratorMedium", "GeneratorHard"}, "GeneratorGamePlay",
         false, false, "ZigZagAutoplay"},
    };
    return modes;
}

std::string ModeTable::LabelId(const ModeEntry& mode) {
    std::string id = "mode_";
    for (char ch : mode.name) id += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return id;
}

std::vector<std::string> ModeTable::ScreensOf(const ModeEntry& m) {
    std::vector<std::string> screens;
    if (!m.categoryScreen.empty()) screens.push_back(m.categoryScreen);
    screens.push_back(m.difficultyScreen);
    screens.insert(screens.end(), m.levelScreens.begin(), m.levelScreens.end());
    if (!m.boardScreen.empty()) screens.push_back(m.boardScreen);
    return screens;
}

const ModeEntry* ModeTable::OfScene(const std::string& scene) {
    for (const ModeEntry& m : Modes())
        if (contains(ScreensOf(m), scene)) return &m;
    return nullptr;
}

int ModeTable::IndexOfBoard(const std::string& scene) {
    const auto& modes = Modes();
    for (size_t i = 0; i < modes.size(); ++i)
        if (contains(modes[i].levelScreens, scene) || (!scene.empty() && modes[i].boardScreen == scene))
            return static_cast<int>(i);
    return -1;
}

bool ModeTable::IsCategoryScreen(const std::string& scene) {
    const ModeEntry* m = OfScene(scene);
    return m && m->categoryScreen == scene;
}

bool ModeTable::IsDifficultyScreen(const std::string& scene) {
    const ModeEntry* m = OfScene(scene);
    return m && m->difficultyScreen == scene;
}

bool ModeTable::IsGameScreen(const std::string& scene) {
    return IndexOfBoard(scene) >= 0;
}

std::string ModeTable::LevelScreenFor(const std::string& difficultyScreen, int button) {
    for (const ModeEntry& m : Modes()) {
        if (m.difficultyScreen != difficultyScreen) continue;
        if (m.levelScreens.size() == 1) return m.levelScreens.front();
        if (button < 1 || static_cast<size_t>(button) > m.levelScreens.size()) return {};
        return m.levelScreens[static_cast<size_t>(button - 1)];
    }
    return {};
}

bool ModeTable::DrivenBy(const std::string& scene, const std::string& driver) {
    for (const ModeEntry& m : Modes())
        if (m.autoplay == driver && contains(m.levelScreens, scene)) return true;
    return false;
}
