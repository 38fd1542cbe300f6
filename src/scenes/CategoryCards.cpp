#include "scenes/CategoryCards.h"

#include <algorithm>

#include "appflow/SceneLoader.h"
#include "wordpacks/WordPacks.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "common/ShapeLayout.h"

using namespace engine;
using namespace road;

namespace {

constexpr float kCardWidth = 460, kTallCard = 420, kColumnGap = 40, kRowGap = 40;
constexpr float kTop = kHeaderHeight + 70;
// From below the header to above the banner, on a canvas `height` units high.
constexpr float room(float height) { return height - kTop - kBannerSpace - 30; }

struct Card {
    std::string number;
    std::string picture;
    std::string name;
    std::string target;
    std::string nameId;  // the name's entry of the localization table ("": a pack's own title)
};

}  // namespace

float CategoryCards::CardHeight(int cards, float insets, int columns, float height) {
    columns = std::max(1, columns);
    const int rows = (cards + columns - 1) / columns;
    if (rows <= 0) return kTallCard;
    return std::max(0.f, std::min(kTallCard, (room(height) - std::max(0.f, insets) - (rows - 1) * kRowGap) / rows));
}

int CategoryCards::Columns(int cards, Vector2 units) {
    if (!IsLandscape(units)) return 2;
    const int fit = std::max(1, static_cast<int>((units.x - 80 + kColumnGap) / (kCardWidth + kColumnGap)));
    return std::min(fit, std::max(3, (cards + 1) / 2));
}

namespace {

float heightInsets() {
    const SafeInsets in = DesignSafeInsets(CanvasUnits());
    return in.top + in.bottom;
}

}  // namespace

void CategoryCards::Update() {
    WordPacks* packs = WordPacks::Existing();
    const Vector2 units = CanvasUnits();
    if ((showsPacks && packs && packs->Revision() != builtRevision_) || heightInsets() != builtInsets_ ||
        units.x != builtUnits_.x || units.y != builtUnits_.y)
        Rebuild();
}

void CategoryCards::Rebuild() {
    const std::vector<Transform*> old = transform->Children();
    for (Transform* child : old) Destroy(child->gameObject);

    std::vector<Card> cards;
    const auto& categories = RoadCategories();
    for (size_t i = 0; i < categories.size(); ++i)
        cards.push_back({std::to_string(i + 1), categories[i].picture, categories[i].name, levelScreen,
                         CategoryTextId(static_cast<int>(i) + 1)});
    WordPacks* packs = WordPacks::Existing();
    builtRevision_ = packs ? packs->Revision() : 0;
    if (showsPacks && packs) {
        int shown = 0;
        for (const WordPacks::Pack& pack : packs->Installed()) {
            if (shown++ >= WordPacks::kMaxShown) break;
            cards.push_back({std::to_string(pack.category), pack.picture, pack.title, pack.scene, ""});
        }
    }

    builtInsets_ = heightInsets();
    builtUnits_ = CanvasUnits();
    const int count = static_cast<int>(cards.size());
    const int columns = Columns(count, builtUnits_);
    const float height = CardHeight(count, builtInsets_, columns, builtUnits_.y);
    const float s = height / kTallCard;
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
        // The last row's cards are centred under the others.
        const int inRow = std::min(columns, count - row * columns);
        const float x = (column - (inRow - 1) / 2.f) * (kCardWidth + kColumnGap);
        const float y = -kTop - row * (height + kRowGap);
        GameObject* card = UiBuilder::Create(c.number, gameObject, {0.5f, 1}, {x, y}, {kCardWidth, height});
        UiBuilder::AddImage(card, "", Color::FromHex(0xFFFFFF, 0.95f), 56 * s, true);
        auto* loader = card->AddComponent<SceneLoader>();
        const std::string target = c.target;
        card->AddComponent<Button>()->onClick.AddListener(
            [loader, target] { loader->LoadSceneByName(target); });

        GameObject* band = UiBuilder::Create("Band", card, {0.5f, 0}, {0, 0}, {kCardWidth, 120 * s});
        UiBuilder::AddImage(band, "", Tint(FamilyColor(family), 0.2f), 56 * s);
        GameObject* picture =
            UiBuilder::Create("Picture", card, {0.5f, 0.5f}, {0, 50 * s}, {230 * s, 230 * s});
        UiBuilder::AddImage(picture, c.picture);
        AddTweens(picture);
        GameObject* name =
            UiBuilder::Create("Name", card, {0.5f, 0}, {0, 10 * s}, {kCardWidth - 40, 100 * s});
        // A pack's title is the pack's own text, shown without markup.
        if (c.nameId.empty())
            AddText(name, c.name, 56 * std::max(s, 0.8f), true)->richText = false;
        else
            AddLocalizedText(name, c.nameId, c.name, 56 * std::max(s, 0.8f), true)->richText = false;
        GameObject* badge = UiBuilder::Create("Number", card, {0, 1}, {24 * s, -24 * s}, {80, 80});
        UiBuilder::AddImage(badge, "", FamilyColor(family), 40);
        GameObject* digit = UiBuilder::CreateStretched("Digit", badge);
        AddText(digit, c.number, 50, true);
    }
}
