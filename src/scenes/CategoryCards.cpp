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

using namespace engine;
using namespace road;

namespace {

constexpr float kCardWidth = 460, kTallCard = 420, kColumnGap = 40, kRowGap = 40;
constexpr float kTop = kHeaderHeight + 70;
// From below the header to above the banner.
constexpr float kRoom = 1920 - kTop - kBannerSpace - 30;

struct Card {
    std::string number;
    std::string picture;
    std::string name;
    std::string target;
    std::string nameId;  // the name's entry of the localization table ("": a pack's own title)
};

}  // namespace

float CategoryCards::CardHeight(int cards, float insets) {
    const int rows = (cards + 1) / 2;
    if (rows <= 0) return kTallCard;
    return std::max(0.f, std::min(kTallCard, (kRoom - std::max(0.f, insets) - (rows - 1) * kRowGap) / rows));
}

namespace {

float heightInsets() {
    const SafeInsets in = DesignSafeInsets();
    return in.top + in.bottom;
}

}  // namespace

void CategoryCards::Update() {
    WordPacks* packs = WordPacks::Existing();
    if ((showsPacks && packs && packs->Revision() != builtRevision_) || heightInsets() != builtInsets_)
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
    const float height = CardHeight(static_cast<int>(cards.size()), builtInsets_);
    const float s = height / kTallCard;
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        const int row = static_cast<int>(i) / 2, column = static_cast<int>(i) % 2;
        const float x = (column == 0 ? -1.f : 1.f) * (kCardWidth + kColumnGap) / 2;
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
