// "MoreWords": the word-pack shop for grown-ups (behind the parental gate of the mode choice). A short
// word on what packs are, the state of the list, and one row per pack on offer: its name, its size or
// progress, a progress bar while it is fetched, and its Get button.
#include "wordpacks/WordShop.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/RoadKit.h"
#include "wordpacks/MoreWordsScene.h"
#include "appflow/RoadServices.h"
#include "common/ShapeLayout.h"
#include "plugin/ui/UIManager.h"

using namespace engine;
using namespace road;

namespace {

constexpr int kFamily = 6;
constexpr float kRowWidth = 940, kRowHeight = 250, kRowGap = 30, kBarWidth = 400;
// In landscape the rows stand in two columns, a little narrower.
constexpr float kWideRowWidth = 880;

// The list's width on a canvas of this size.
float listWidth(Vector2 units) { return IsLandscape(units) ? 2 * kWideRowWidth + kRowGap : kRowWidth; }

// Places the index-th row in the list: one column in portrait, two in landscape.
void placeRow(GameObject* card, int index, Vector2 units) {
    if (!IsLandscape(units)) {
        Move(card, {0, -index * (kRowHeight + kRowGap)}, {kRowWidth, kRowHeight});
        return;
    }
    const int row = index / 2, column = index % 2;
    Move(card, {(column - 0.5f) * (kWideRowWidth + kRowGap), -row * (kRowHeight + kRowGap)},
         {kWideRowWidth, kRowHeight});
}

WordShop::Row makeRow(GameObject* list, const WordPacks::Offer& offer, int index) {
    WordShop::Row row;
    GameObject* card =
        UiBuilder::Create("Pack_" + offer.name, list, {0.5f, 1}, {0, 0}, {kRowWidth, kRowHeight});
    placeRow(card, index, CanvasUnits());
    UiBuilder::AddImage(card, "", Color::FromHex(0xFFFFFF, 0.95f), 50);
    row.root = card;

    GameObject* picture = UiBuilder::Create("Picture", card, {0, 0.5f}, {40, 0}, {150, 150});
    UiBuilder::AddImage(picture, "Icons/books");
    GameObject* title = UiBuilder::Create("Title", card, {0, 1}, {220, -30}, {kBarWidth, 90});
    // The server's words are shown as they are: no markup of theirs reaches the text's tags.
    AddText(title, offer.title, 64, true)->richText = false;
    GameObject* note = UiBuilder::Create("Note", card, {0, 1}, {220, -125}, {kBarWidth, 60});
    row.note = AddText(note, "", 40);

    GameObject* bar = UiBuilder::Create("Progress", card, {0, 1}, {220, -195}, {kBarWidth, 28});
    UiBuilder::AddImage(bar, "", Color::FromHex(0xE0E0E0), 14);
    GameObject* fill = UiBuilder::Create("Fill", bar, {0, 0.5f}, {0, 0}, {0, 28});
    UiBuilder::AddImage(fill, "", FamilyColor(2), 14);
    row.bar = bar;
    row.fill = fill->GetComponent<RectTransform>();
    row.barWidth = kBarWidth;
    bar->SetActive(false);

    // A grown-up's small button in the bar's place (an installed pack is not being fetched).
    GameObject* remove = UiBuilder::Create("Remove", card, {0, 1}, {220, -186}, {260, 54});
    UiBuilder::AddImage(remove, "", Color::FromHex(0xF3E3E3), 27, true);
    row.remove = remove->AddComponent<Button>();
    AddText(UiBuilder::CreateStretched("RemoveLabel", remove),
            BrelkPlugin::UI::UIManager::Localized(WordShop::kRemoveId, WordShop::kRemove), 38);
    remove->SetActive(false);

    GameObject* get = UiBuilder::Create("Get", card, {1, 0.5f}, {-40, 0}, {220, 150});
    UiBuilder::AddImage(get, "", FamilyColor(2), 75, true);
    row.get = get->AddComponent<Button>();
    AddTweens(get);
    GameObject* label = UiBuilder::CreateStretched("GetLabel", get);
    row.getLabel = AddText(label, WordShop::Said("packs_get", "Get"), 60, true);
    return row;
}

}  // namespace

void BuildMoreWords(Scene&) {
    EnsureRoadServices(kFamily);
    MakeCamera(kFamily);
    GameObject* canvas = MakeCanvas("MoreWordsCanvas");
    MakeBackground(canvas, kFamily);
    // The text and the list hang below the header, from the top of the safe area.
    GameObject* top = MakeHeader(canvas, kFamily, "More words", "Icons/books", "more_words")->Parent();

    GameObject* intro = UiBuilder::Create("Intro", top, {0.5f, 1}, {0, -(kHeaderHeight + 30)}, {940, 130});
    AddLocalizedText(intro, "packs_intro", "Word packs bring new words, with their pictures and voices.", 46);
    // Room for two lines: a long state ("No word packs could be found. ...") wraps on a narrow screen.
    GameObject* statusObject =
        UiBuilder::Create("Status", top, {0.5f, 1}, {0, -(kHeaderHeight + 175)}, {940, 120});
    Text* status = AddText(statusObject, "", 46, true);

    GameObject* list =
        UiBuilder::Create("Packs", top, {0.5f, 1}, {0, -(kHeaderHeight + 320)}, {kRowWidth, 1200});

    GameObject* retry = UiBuilder::Create("Retry", top, {0.5f, 1}, {0, -(kHeaderHeight + 320)}, {420, 160});
    UiBuilder::AddImage(retry, "", FamilyColor(kFamily), 80, true);
    auto* retryButton = retry->AddComponent<Button>();
    AddTweens(retry);
    AddLocalizedText(UiBuilder::CreateStretched("RetryLabel", retry), "try_again", "Try again", 60, true);
    retry->SetActive(false);

    auto* shop = canvas->AddComponent<WordShop>();
    shop->status = status;
    shop->list = list;
    shop->retry = retry;
    shop->retryRoom = 200;
    shop->makeRow = makeRow;
    retryButton->onClick.AddListener([shop] { shop->Refresh(); });
    // Portrait: the two texts on lines of the design's width, the list under them. Landscape: each text
    // on one wider line (still a readable one), the list higher, in two columns. On a change of shape
    // the rows already shown move to their places in the new form.
    Ref<WordShop> shopRef(shop);
    FollowShape(canvas, [shopRef, list, intro, statusObject, retry](Vector2 units) {
        const bool wide = IsLandscape(units);
        const float line = wide ? 1500 : 940;
        Move(intro, {0, -(kHeaderHeight + (wide ? 20.f : 30.f))}, {line, wide ? 90.f : 130.f});
        Move(statusObject, {0, -(kHeaderHeight + (wide ? 115.f : 175.f))}, {line, wide ? 90.f : 120.f});
        const float listTop = -(kHeaderHeight + (wide ? 215.f : 320.f));
        Move(retry, {0, listTop}, {420, 160});
        Move(list, {0, listTop}, {listWidth(units), 1200});
        if (!shopRef) return;
        shopRef->PlaceList(listTop);
        int index = 0;
        for (const WordShop::Row& row : shopRef->Rows())
            if (row.root) placeRow(row.root.Get(), index++, units);
    });
}
