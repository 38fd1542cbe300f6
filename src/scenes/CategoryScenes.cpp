// The category choices of the level-based modes (ModeTable: each mode's categoryScreen): six large cards, a picture and a name each, named by
// their category number; a tap records the number and opens the mode's level choice. The little-ones and
// picture-clue screens also show a card for each installed word pack, which opens the pack's own level
// choice (see CategoryCards).
#include "appflow/ModeTable.h"
#include "appflow/SceneLoader.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/CategoryCards.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "appflow/RoadServices.h"

using namespace engine;
using namespace road;

const std::vector<CategoryInfo>& RoadCategories() {
    static const std::vector<CategoryInfo> categories{
        {"Icons/animals", "Animals"}, {"Icons/food", "Food"},    {"Icons/vehicles", "Things that go"},
        {"Icons/nature", "Nature"},   {"Icons/body", "My body"}, {"Icons/home_cat", "At home"},
    };
    return categories;
}

std::string CategoryTextId(int category) {
    return "category_" + std::to_string(category);
}

namespace {

void buildCategoryScreen(int family, const std::string& title, const std::string& titleId,
                         const std::string& modePicture, const std::string& levelScreen, bool showsPacks) {
    EnsureRoadServices(family);
    MakeCamera(family);
    GameObject* canvas = MakeCanvas("CategoryCanvas");
    MakeBackground(canvas, family);
    MakeHeader(canvas, family, title, modePicture, titleId);

    // The cards hang below the header, in the safe area.
    GameObject* holder = MakeSafePanel(canvas, "Cards");
    auto* cards = holder->AddComponent<CategoryCards>();
    cards->family = family;
    cards->levelScreen = levelScreen;
    cards->showsPacks = showsPacks;
    // Made now, so that the screen is complete when it first shows; made again when packs arrive.
    cards->Rebuild();
}

}  // namespace

void BuildCategoryScreen(const ModeEntry& mode) {
    buildCategoryScreen(mode.color, mode.label, ModeTable::LabelId(mode), mode.picture, mode.difficultyScreen,
                        mode.wordPacks);
}
