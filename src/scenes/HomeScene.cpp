// "HomeScene": the home screen. The game's name, the mascot and a few pictures on the soft background,
// and the big sticker-book button that opens the sticker room; the play button, the settings button with
// its panel and the more-apps button are the navigation controller's top bar, which this screen brings
// with it when it is the first to need it.
#include "appflow/GameManager.h"
#include "appflow/SettingButtonHandler.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/moreapps/MoreAppsOnScreen.h"
#include "common/SoundManager.h"
#include "appflow/LocalizedLabel.h"
#include "appflow/RoadKit.h"
#include "scenes/RoadScenes.h"
#include "appflow/RoadServices.h"
#include "common/ShapeLayout.h"

#include <vector>

using namespace engine;
using namespace road;

namespace {
// What the strip of other apps' icons takes at the bottom of the screen (its icons a finger's size).
constexpr float kStripRoom = 200;
}  // namespace

void BuildHomeScene(Scene&) {
    constexpr int kFamily = 6;
    EnsureRoadServices(kFamily);
    MakeCamera(kFamily);
    GameObject* canvas = MakeCanvas("HomeCanvas");
    MakeBackground(canvas, kFamily);

    GameObject* name = UiBuilder::Create("GameName", canvas, {0.5f, 1}, {0, -250}, {900, 220});
    AddText(name, "Lexmora", 170, true);
    GameObject* tagline = UiBuilder::Create("Tagline", canvas, {0.5f, 1}, {0, -440}, {900, 100});
    AddLocalizedText(tagline, "home_tagline", "Find the hidden words!", 60);

    GameObject* mascot = MakeMascot(canvas, {0.5f, 0.5f}, {0, 170}, 460);

    // A few friends of the word pictures around the owl (not buttons). In portrait they stand around it;
    // in landscape the owl stands left of the play button with two of them, the other two stand right of it.
    struct Friend {
        const char* picture;
        Vector2 portrait, landscape;
        float size;
    };
    static const Friend friends[] = {{"Pictures/cat", {-330, 330}, {-820, 160}, 190},
                                     {"Pictures/apple", {340, 360}, {560, 160}, 170},
                                     {"Pictures/car", {-350, -70}, {-860, -230}, 180},
                                     {"Pictures/sun", {350, -40}, {460, -190}, 190}};
    std::vector<GameObject*> pictures;
    for (const Friend& f : friends) {
        GameObject* g = UiBuilder::Create(std::string("Friend_") + f.picture, canvas, {0.5f, 0.5f},
                                          f.portrait, {f.size, f.size});
        UiBuilder::AddImage(g, f.picture);
        pictures.push_back(g);
    }
    // Landscape: the name and the tagline a little closer to the top (clear of the open settings row), the
    // owl left of the play button (which the top bar places in the middle).
    FollowShape(canvas, [=](Vector2 units) {
        const bool wide = IsLandscape(units);
        Move(name, {0, wide ? -200.f : -250.f}, {900, 220});
        Move(tagline, {0, wide ? -380.f : -440.f}, {900, 100});
        Move(mascot, wide ? Vector2{-520, -40} : Vector2{0, 170}, wide ? Vector2{400, 400} : Vector2{460, 460});
        for (size_t i = 0; i < pictures.size(); ++i)
            Move(pictures[i], wide ? friends[i].landscape : friends[i].portrait,
                 {friends[i].size, friends[i].size});
    });

    // The sticker book: bottom right of the safe area, clear of the play button and above the strip of
    // other apps' icons, in the sticker room's colour.
    GameObject* bottom = MakeSafePanel(canvas, "BottomPanel");
    GameObject* book = UiBuilder::Create("StickerBookButton", bottom, {1, 0}, {-40, kStripRoom}, {260, 260});
    UiBuilder::AddImage(book, "", FamilyColor(4), 130, true);
    Ref<Animator> pop(AddTweens(book));
    GameObject* bookIcon = UiBuilder::Create("StickerBookIcon", book, {0.5f, 0.5f}, {0, 34}, {140, 140});
    UiBuilder::AddImage(bookIcon, "Icons/stickers");
    GameObject* bookLabel = UiBuilder::Create("StickerBookLabel", book, {0.5f, 0}, {0, 40}, {200, 64});
    AddLocalizedText(bookLabel, "sticker_book", "Stickers", 50, true);
    book->AddComponent<Button>()->onClick.AddListener([pop] {
        if (pop) pop->SetTrigger("tapped");
        SoundManager::PlaySound("LevelOrCategorySelect");
        GameManager::LoadScene("StickerRoom");
        // As the play button does: an open settings panel closes.
        if (GameManager* gm = GameManager::Existing();
            gm && gm->settingOnBtn && gm->settingOnBtn->ActiveInHierarchy() && gm->settingButtonHandler)
            gm->settingButtonHandler->SettingsOnTapped();
    });

    // The cross-promotion corner button and the strip of other apps' icons at the bottom.
    canvas->AddComponent<BrelkPlugin::MoreApps::MoreAppsOnScreen>();
}
