// The category choices of the four level-based modes ("KidsCategory", "BigKidsCategory",
// "ImageClueCategory", "ZigZagCategorySelect"): six large cards, a picture and a name each, named by
// their category number; a tap records the number and opens the mode's level choice.
#include "appflow/SceneLoader.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "scenes/RoadServices.h"

using namespace engine;
using namespace road;

const std::vector<CategoryInfo>& RoadCategories() {
    static const std::vector<CategoryInfo> categories{
        {"Icons/animals", "Animals"}, {"Icons/food", "Food"},    {"Icons/vehicles", "Things that go"},
        {"Icons/nature", "Nature"},   {"Icons/body", "My body"}, {"Icons/home_cat", "At home"},
    };
    return categories;
}

namespace {

constexpr float kCardWidth = 460, kCardHeight = 420, kColumnGap = 40, kRowGap = 40;

void buildCategoryScreen(int family, const std::string& title, const std::string& modePicture,
                         const std::string& levelScreen) {
    EnsureRoadServices(family);
    MakeCamera(family);
    GameObject* canvas = MakeCanvas("CategoryCanvas");
    MakeBackground(canvas, family);
    MakeHeader(canvas, family, title, modePicture);

    const auto& categories = RoadCategories();
    for (size_t i = 0; i < categories.size(); ++i) {
        const int row = static_cast<int>(i) / 2, column = static_cast<int>(i) % 2;
        const std::string number = std::to_string(i + 1);
        const float x = (column == 0 ? -1.f : 1.f) * (kCardWidth + kColumnGap) / 2;
        const float y = -(kHeaderHeight + 70) - row * (kCardHeight + kRowGap);
        GameObject* card = UiBuilder::Create(number, canvas, {0.5f, 1}, {x, y}, {kCardWidth, kCardHeight});
        UiBuilder::AddImage(card, "", Color::FromHex(0xFFFFFF, 0.95f), 56, true);
        auto* loader = card->AddComponent<SceneLoader>();
        card->AddComponent<Button>()->onClick.AddListener(
            [loader, levelScreen] { loader->LoadSceneByName(levelScreen); });

        GameObject* band = UiBuilder::Create("Band", card, {0.5f, 0}, {0, 0}, {kCardWidth, 120});
        UiBuilder::AddImage(band, "", Tint(FamilyColor(family), 0.2f), 56);
        GameObject* picture = UiBuilder::Create("Picture", card, {0.5f, 0.5f}, {0, 50}, {230, 230});
        UiBuilder::AddImage(picture, categories[i].picture);
        AddTweens(picture);
        GameObject* name = UiBuilder::Create("Name", card, {0.5f, 0}, {0, 10}, {kCardWidth - 40, 100});
        AddText(name, categories[i].name, 56, true);
        GameObject* badge = UiBuilder::Create("Number", card, {0, 1}, {24, -24}, {80, 80});
        UiBuilder::AddImage(badge, "", FamilyColor(family), 40);
        GameObject* digit = UiBuilder::CreateStretched("Digit", badge);
        AddText(digit, number, 50, true);
    }
}

}  // namespace

void BuildKidsCategory(Scene&) {
    buildCategoryScreen(0, "Little ones", "Icons/abc", "KidsDifficultyLevel");
}
void BuildBigKidsCategory(Scene&) {
    buildCategoryScreen(1, "Big kids", "Icons/puzzle", "BigKidsDifficultyLevel");
}
void BuildImageClueCategory(Scene&) {
    buildCategoryScreen(2, "Picture clues", "Icons/picture", "ImageClueDifficultyLevel");
}
void BuildZigZagCategorySelect(Scene&) {
    buildCategoryScreen(3, "Zigzag words", "Icons/zigzag", "ZigZagDifficulty");
}
