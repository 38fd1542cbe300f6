// "categorySelectionCanvas": the choice of game mode. Five large cards, one per mode, each in its
// family's colour with the mode's picture, its name and a character that hops when the screen opens;
// a tap pops the picture and opens the mode's next screen. Below them, a smaller card for grown-ups:
// "More words", the word-pack shop behind the parental gate.
#include <algorithm>
#include <iterator>

#include "appflow/CategoryAnimationScreen.h"
#include "appflow/CategorySelectionButton.h"
#include "wordpacks/MoreWordsCard.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/ModeTable.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "appflow/RoadServices.h"

using namespace engine;
using namespace road;

namespace {
constexpr float kCardWidth = 940, kCardHeight = 250, kCardGap = 30;
constexpr float kMoreWordsHeight = 140, kMoreWordsGap = 24;
}  // namespace

void BuildCategorySelectionCanvas(Scene&) {
    constexpr int kFamily = 6;
    EnsureRoadServices(kFamily);
    MakeCamera(kFamily);
    GameObject* canvas = MakeCanvas("CategorySelectionCanvas");
    MakeBackground(canvas, kFamily);
    // The cards hang below the header, from the top of the safe area.
    GameObject* top = MakeHeader(canvas, kFamily, "Choose a game", "Icons/star", "choose_game")->Parent();

    auto* screen = canvas->AddComponent<CategoryAnimationScreen>();
    const float first = kHeaderHeight + 50;
    // The cards and their gaps, a little lower when the safe area's insets leave less room above the
    // banner than the design has.
    const auto& kModes = ModeTable::Modes();
    const float modes = static_cast<float>(kModes.size());
    const float needed = modes * (kCardHeight + kCardGap) - kCardGap + kMoreWordsGap + kMoreWordsHeight;
    const SafeInsets insets = DesignSafeInsets();
    const float room = 1920 - insets.top - insets.bottom - first - (kBannerSpace + 10);
    // The grown-ups' card keeps its height (a tap target no smaller than 140).
    const float k = std::clamp((room - kMoreWordsHeight) / (needed - kMoreWordsHeight), 0.5f, 1.f);
    const float cardHeight = kCardHeight * k, cardGap = kCardGap * k;
    float y = -first;
    for (const ModeEntry& m : kModes) {
        GameObject* card = UiBuilder::Create("Mode_" + m.card, top, {0.5f, 1}, {0, y},
                                             {kCardWidth, cardHeight});
        y -= cardHeight + cardGap;
        UiBuilder::AddImage(card, "", Tint(FamilyColor(m.color), 0.15f), 60, true);
        auto* button = card->AddComponent<Button>();

        // The press animation sits on the first child of the card's first child.
        GameObject* body = UiBuilder::CreateStretched("Body", card);
        GameObject* icon = UiBuilder::Create("Picture", body, {0, 0.5f}, {40, 0}, {190, 190});
        UiBuilder::AddImage(icon, m.picture);
        AddTweens(icon);
        GameObject* label = UiBuilder::Create("Label", body, {0.5f, 0.5f}, {0, 0}, {480, 150});
        AddLocalizedText(label, ModeTable::LabelId(m), m.label, 66, true);

        GameObject* character = UiBuilder::Create("Character", card, {1, 0.5f}, {-40, 0}, {190, 190});
        UiBuilder::AddImage(character, m.character);
        Animator* characterAnim = AddTweens(character);
        screen->characters.emplace_back(characterAnim);

        auto* select = card->AddComponent<CategorySelectionButton>();
        select->characterAnim = characterAnim;
        // The mode's category choice, or its level choice when it has no categories.
        select->nextSceneName = m.categoryScreen.empty() ? m.difficultyScreen : m.categoryScreen;
        button->onClick.AddListener([select] { select->ButtonTapped(); });

        const std::string& object = m.card;
        if (object == "SmallKids") screen->smallKid = card;
        if (object == "BigKids") screen->bigkid = card;
        if (object == "ImageClue") screen->imageClue = card;
        if (object == "Generator") screen->generator = card;
    }

    // For grown-ups: quieter than the mode cards, with the gate's lock beside its label.
    GameObject* more = UiBuilder::Create("MoreWords", top, {0.5f, 1}, {0, y + cardGap - kMoreWordsGap * k},
                                         {kCardWidth, kMoreWordsHeight});
    UiBuilder::AddImage(more, "", Color::FromHex(0xFFFFFF, 0.85f), 70, true);
    auto* card = more->AddComponent<MoreWordsCard>();
    more->AddComponent<Button>()->onClick.AddListener([card] { card->Tapped(); });
    GameObject* books = UiBuilder::Create("MoreWordsPicture", more, {0, 0.5f}, {40, 0}, {110, 110});
    UiBuilder::AddImage(books, "Icons/books");
    GameObject* label = UiBuilder::Create("MoreWordsLabel", more, {0.5f, 0.5f}, {0, 0}, {560, 110});
    AddLocalizedText(label, "more_words", "More words", 60, true);
    GameObject* lock = UiBuilder::Create("MoreWordsLock", more, {1, 0.5f}, {-40, 0}, {90, 90});
    UiBuilder::AddImage(lock, "Icons/lock");
}
