// The modes' level choices (ModeTable: each mode's difficultyScreen), and the make-your-own difficulty
// choice: the chosen topic under the header, then three large buttons, 1 to 3 (easy, medium, hard), with
// one to three stars.
#include "appflow/GameManager.h"
#include "appflow/ModeTable.h"
#include "engine/Scene.h"
#include "puzzle/LevelChoice.h"
#include "scenes/RoadScenes.h"

using namespace engine;

namespace {

void buildLevelScreen(int family, const std::string& title, const std::string& titleId,
                      const std::string& modePicture, bool topicCard, const char* const labels[3],
                      const char* const labelIds[3]) {
    LevelChoice choice;
    choice.family = family;
    choice.title = title;
    choice.titleId = titleId;
    choice.modePicture = modePicture;
    const auto& categories = RoadCategories();
    const int category = GameManager::difficulty;
    if (topicCard && category >= 1 && category <= static_cast<int>(categories.size()))
        choice.topic = LevelChoice::Topic{categories[static_cast<size_t>(category - 1)].picture,
                                          categories[static_cast<size_t>(category - 1)].name,
                                          CategoryTextId(category)};
    choice.labels = labels;
    choice.labelIds = labelIds;
    BuildLevelChoice(choice);
}

const char* const kDifficulties[3] = {"Easy", "Medium", "Hard"};
const char* const kDifficultyIds[3] = {"level_easy", "level_medium", "level_hard"};

}  // namespace

void BuildDifficultyScreen(const ModeEntry& mode) {
    // A mode without topics (make-your-own) picks a difficulty instead of a level.
    if (mode.categoryScreen.empty())
        buildLevelScreen(mode.color, mode.label, ModeTable::LabelId(mode), mode.picture, false, kDifficulties,
                         kDifficultyIds);
    else
        buildLevelScreen(mode.color, "Pick a level", "pick_level", mode.picture, true, LevelNumberLabels(),
                         nullptr);
}
