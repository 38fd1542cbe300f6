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
#include "common/ShapeLayout.h"

#include <vector>

using namespace engine;
using namespace road;

namespace {
constexpr float kCardWidth = 940, kCardHeight = 250, kCardGap = 30;
constexpr float kMoreWordsHeight = 140, kMoreWordsGap = 24;
// The cards' width in the two columns of a landscape screen.
constexpr float kWideCardWidth = 900;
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
    const auto& kModes = ModeTable::Modes();
    std::vector<GameObject*> cards;
    for (const ModeEntry& m : kModes) {
        GameObject* card =
            UiBuilder::Create("Mode_" + m.card, top, {0.5f, 1}, {0, 0}, {kCardWidth, kCardHeight});
        cards.push_back(card);
        UiBuilder::AddImage(card, "", Tint(FamilyColor(m.color), 0.15f), 60, true);
        auto* button = card->AddComponent<Button>();

        // The press animation sits on the first child of the card's first child.
        GameObject* body = UiBuilder::CreateStretched("Body", card);
        GameObject* icon = UiBuilder::Create("Picture", body, {0, 0.5f}, {40, 0}, {190, 190});
        UiBuilder::AddImage(icon, m.picture);
        AddTweens(icon);
        GameObject* label = UiBuilder::Create("Label", body, {0.5f, 0.5f}, {0, 0}, {440, 150});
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
    GameObject* more =
        UiBuilder::Create("MoreWords", top, {0.5f, 1}, {0, 0}, {kCardWidth, kMoreWordsHeight});
    UiBuilder::AddImage(more, "", Color::FromHex(0xFFFFFF, 0.85f), 70, true);
    auto* card = more->AddComponent<MoreWordsCard>();
    more->AddComponent<Button>()->onClick.AddListener([card] { card->Tapped(); });
    GameObject* books = UiBuilder::Create("MoreWordsPicture", more, {0, 0.5f}, {40, 0}, {110, 110});
    UiBuilder::AddImage(books, "Icons/books");
    GameObject* label = UiBuilder::Create("MoreWordsLabel", more, {0.5f, 0.5f}, {0, 0}, {560, 110});
    AddLocalizedText(label, "more_words", "More words", 60, true);
    GameObject* lock = UiBuilder::Create("MoreWordsLock", more, {1, 0.5f}, {-40, 0}, {90, 90});
    UiBuilder::AddImage(lock, "Icons/lock");

    // Portrait: the cards one under the other, the grown-ups' card last. Landscape: two columns of three
    // rows, the grown-ups' card in the last place (its own height, in the middle of its place).
    FollowShape(canvas, [cards, more](Vector2 units) {
        const float first = kHeaderHeight + 50;
        const SafeInsets insets = DesignSafeInsets(units);
        const float room = units.y - insets.top - insets.bottom - first - (kBannerSpace + 10);
        const float n = static_cast<float>(cards.size());
        if (!IsLandscape(units)) {
            // The cards and their gaps, smaller when the safe area's insets leave less room above the
            // banner than the design has; the grown-ups' card keeps its height (a tap target of 140).
            const float needed = n * (kCardHeight + kCardGap) - kCardGap + kMoreWordsGap + kMoreWordsHeight;
            const float k = std::clamp((room - kMoreWordsHeight) / (needed - kMoreWordsHeight), 0.5f, 1.f);
            const float cardHeight = kCardHeight * k, cardGap = kCardGap * k;
            float y = -first;
            for (GameObject* card : cards) {
                Move(card, {0, y}, {kCardWidth, cardHeight});
                y -= cardHeight + cardGap;
            }
            Move(more, {0, y + cardGap - kMoreWordsGap * k}, {kCardWidth, kMoreWordsHeight});
            return;
        }
        const int columns = 2;
        const int rows = (static_cast<int>(cards.size()) + 1 + columns - 1) / columns;
        const float width = std::min(kWideCardWidth, (units.x - 80 - kCardGap) / columns);
        const float height = std::clamp((room - (rows - 1) * kCardGap) / rows, kMoreWordsHeight, kCardHeight);
        auto place = [&](int i) {
            const int row = i / columns, column = i % columns;
            return Vector2{(column - 0.5f) * (width + kCardGap), -first - row * (height + kCardGap)};
        };
        for (size_t i = 0; i < cards.size(); ++i) Move(cards[i], place(static_cast<int>(i)), {width, height});
        const Vector2 slot = place(static_cast<int>(cards.size()));
        Move(more, {slot.x, slot.y - (height - kMoreWordsHeight) / 2}, {width, kMoreWordsHeight});
    });
}
