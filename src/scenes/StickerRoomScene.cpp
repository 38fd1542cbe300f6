#include "scenes/StickerRoomScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "appflow/StickerBook.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "interaction/entities/ButtonTap.h"
#include "interaction/entities/IEGround.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/entities/IEWall.h"
#include "interaction/state/StateManager.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "scenes/BoardCameraFit.h"
#include "scenes/LocalizedLabel.h"
#include "scenes/RoadKit.h"
#include "scenes/RoadServices.h"
#include "scenes/RoomSticker.h"
#include "scenes/StickerPlayroom.h"
#include "scenes/StickerRoomArrangement.h"
#include "scenes/StickerRoomLayout.h"
#include "scenes/StickerRoomScroller.h"
#include "scenes/TidyUpButton.h"

using namespace engine;
using namespace road;
using Layout = StickerRoomLayout;

namespace {

constexpr int kFamily = 4;
constexpr float kUnit = kStickerRoomUnit;
// The lower edge of the header, from the centre of the screen (design units).
constexpr float kHeaderBottom = Layout::kScreenHeight / 2 - kHeaderHeight;
// How far a finger may pull the view past either end of the room before it springs back.
constexpr float kOverscroll = 120;
// What the floor reaches beyond the room's ends, so that no pull, nor a window wider than the room, shows
// its ends.
constexpr float kBeyond = 2400;
// The play button: in the lower middle of the view, above the banner's place.
constexpr float kPlaySide = 230;
constexpr float kPlayY = -725;
// The tidy-up button, smaller, in the view's upper right corner under the header.
constexpr float kTidySide = 170;
constexpr float kTidyX = 400;
constexpr float kTidyY = 640;
// The controls ride this far in front of the camera: nearer to it than any sticker, even a held one
// (InteractiveSystem::DRAG_Z_ORDER), so that they take the presses where they are drawn over stickers.
constexpr float kControlsDepth = 1;
// The depths of the room's world, far to near: the wall, the shelves (stickers on a shelf stand at its
// depth), and the floor, whose back edge is at kFloorZ and whose front edge kFloorDepth nearer.
constexpr float kWallZ = 20;
constexpr float kShelfZ = 10;
constexpr float kFloorZ = 0;
constexpr float kFloorDepth = 10;
// The floor takes a sticker whose bottom comes this little above the floor line (design units): the
// stickers laid on the floor stand on it.
constexpr float kFloorReach = 20;

// The depth the floor gives a sticker whose bottom is at that height (design units).
float floorDepthAt(float bottom) {
    const float groundBottom = -Layout::kScreenHeight / 2, groundTop = Layout::kFloorLine + kFloorReach;
    return kFloorZ - kFloorDepth + kFloorDepth * (bottom - groundBottom) / (groundTop - groundBottom);
}

Color wallColor() {
    return Tint(FamilyColor(kFamily), 0.82f);
}

// A UI object of the room's world canvas with its centre at a point of its parent's reference point (the
// room's origin for the room's own objects), of a size, both in design units.
GameObject* worldObject(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 centre,
                        Vector2 size) {
    GameObject* g = UiBuilder::Create(name, parent);
    auto* rect = g->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = centre * kUnit;
    rect->sizeDelta = size * kUnit;
    return g;
}

struct RoomShape {
    int screens = 1;
    float left = 0, right = 0;  // design units
    float Width() const { return right - left; }
    // The room's origin (the first screen's centre) as a point of its rectangle.
    Vector2 Origin() const { return {-left / Width(), 0.5f}; }
};

// The wall's furniture: pale bubbles as on every screen of the game, the floor under the lowest row, and
// the shelves of the layout on each screen.
void buildWalls(GameObject* room, const RoomShape& shape, const Layout& layout, StickerPlayroom* playroom) {
    const Vector2 origin = shape.Origin();
    const Color family = FamilyColor(kFamily);
    struct Bubble {
        Vector2 centre;
        float size;
    };
    const Bubble bubbles[] = {{{-380, 520}, 520}, {{420, 40}, 600}, {{-300, -420}, 420}};
    for (int s = 0; s < shape.screens; ++s)
        for (int k = 0; k < 3; ++k) {
            // Each screen turns the pattern a little, so that the screens are told apart.
            const Bubble& b = bubbles[(k + s) % 3];
            const Vector2 centre{Layout::ScreenCentre(s) + (s % 2 ? -b.centre.x : b.centre.x), b.centre.y};
            GameObject* g =
                worldObject("Bubble" + std::to_string(s * 3 + k + 1), room, origin, centre, {b.size, b.size});
            UiBuilder::AddImage(g, "", Color::FromHex(0xFFFFFF, 0.35f), b.size / 2 * kUnit);
        }

    const float floorBottom = -Layout::kScreenHeight / 2 - kBeyond;
    const float floorLeft = shape.left - kBeyond, floorRight = shape.right + kBeyond;
    GameObject* floor = worldObject("Floor", room, origin,
                                    {(floorLeft + floorRight) / 2, (floorBottom + Layout::kFloorLine) / 2},
                                    {floorRight - floorLeft, Layout::kFloorLine - floorBottom});
    UiBuilder::AddImage(floor, "", Tint(family, 0.6f));
    GameObject* edge =
        worldObject("FloorEdge", room, origin, {(floorLeft + floorRight) / 2, Layout::kFloorLine - 6},
                    {floorRight - floorLeft, 12});
    UiBuilder::AddImage(edge, "", Tint(family, 0.35f));

    // The world the stickers are put down in. The wall, from the floor line up: a sticker let go in front
    // of it falls to the shelf below it, or to the floor.
    const float wallTop = Layout::kScreenHeight / 2;
    GameObject* wall = worldObject("Wall", room, origin,
                                   {(shape.left + shape.right) / 2, (Layout::kFloorLine + wallTop) / 2},
                                   {shape.Width(), wallTop - Layout::kFloorLine});
    wall->transform->localPosition.z = kWallZ;
    wall->AddComponent<BoxCollider2D>();
    auto* wallEntity = wall->AddComponent<IEWall>();
    wallEntity->width = shape.Width() * kUnit;
    wallEntity->height = (wallTop - Layout::kFloorLine) * kUnit;
    // A sticker falling to its foot lands on the floor's back edge.
    wallEntity->depth = kWallZ - kFloorZ;
    // The floor, from the bottom of the screen to just above the floor line: a sticker lower on it
    // stands in front.
    const float groundBottom = -Layout::kScreenHeight / 2, groundTop = Layout::kFloorLine + kFloorReach;
    GameObject* ground =
        worldObject("Ground", room, origin, {(shape.left + shape.right) / 2, (groundBottom + groundTop) / 2},
                    {shape.Width(), groundTop - groundBottom});
    ground->transform->localPosition.z = kFloorZ;
    ground->AddComponent<BoxCollider2D>();
    auto* groundEntity = ground->AddComponent<IEGround>();
    groundEntity->width = shape.Width() * kUnit;
    groundEntity->height = (groundTop - groundBottom) * kUnit;
    groundEntity->depth = kFloorDepth;
    if (auto* system = room->GetComponent<InteractiveSystem>()) system->mainGround = groundEntity;

    for (int s = 0; s < shape.screens; ++s)
        for (size_t k = 0; k < layout.shelves.size(); ++k) {
            const float top = layout.shelves[k];
            GameObject* shelf = worldObject("Shelf" + std::to_string(s + 1) + "_" + std::to_string(k + 1),
                                            room, origin, {Layout::ScreenCentre(s), top - Layout::kShelf / 2},
                                            {Layout::kWallWidth + 40, Layout::kShelf});
            UiBuilder::AddImage(shelf, "", Tint(family, 0.4f), Layout::kShelf / 2 * kUnit);
            // A sticker put down on the shelf (or falling onto it) settles on its top.
            shelf->transform->localPosition.z = kShelfZ;
            shelf->AddComponent<BoxCollider2D>()->size =
                Vector2{Layout::kWallWidth + 40, Layout::kShelf} * kUnit;
            playroom->shelves.emplace_back(shelf->AddComponent<IEGroundSurface>());
        }
}

// A sticker: the picture on a white, rounded card, lying at its place of the layout.
RoomSticker* makeSticker(GameObject* room, Vector2 origin, const std::string& word, const StickerBook& book,
                         Vector2 centre, float side, StickerPlayroom* playroom, AudioSource* voice) {
    GameObject* g = worldObject("Sticker_" + word, room, origin, centre, {side, side});
    g->AddComponent<BoxCollider2D>()->size = Vector2{side, side} * kUnit;
    const float corner = side * 0.22f * kUnit;
    // A soft shadow under the card, so that the sticker lies on its shelf.
    GameObject* shadow = worldObject("Shadow", g, {0.5f, 0.5f}, {0, -10}, {side, side});
    UiBuilder::AddImage(shadow, "", kInk.WithAlpha(0.16f), corner);
    GameObject* card = worldObject("Card", g, {0.5f, 0.5f}, {0, 0}, {side, side});
    UiBuilder::AddImage(card, "", Color::White(), corner);
    GameObject* picture = worldObject("Picture", g, {0.5f, 0.5f}, {0, 0}, {side * 0.8f, side * 0.8f});
    UiBuilder::AddImage(picture, book.PictureOf(word))->preserveAspect = true;
    auto* tweens = picture->AddComponent<Animator>();
    tweens->AddTween("tapped", TweenKind::Hop, 0.45f, 36 * kUnit);
    tweens->AddTween("picked", TweenKind::Pop, 0.2f, 0.1f);

    auto* sticker = g->AddComponent<RoomSticker>();
    sticker->word = word;
    sticker->artwork = tweens;
    sticker->room = playroom;
    // One voice for the room: a word said stops the one before.
    sticker->audioSource = voice;
    playroom->AddSticker(sticker);
    return sticker;
}

// The play button, on the camera's object so that it stays in view: a tap pops it, plays the selection
// sound and opens the mode choice a second later.
void makePlayButton(GameObject* controls) {
    GameObject* button = UiBuilder::Create("RoomPlayButton", controls);
    auto* rect = button->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{kPlaySide, kPlaySide} * kUnit;
    button->transform->localPosition = {0, kPlayY * kUnit, kControlsDepth};
    // Its artwork comes first: the button's tweens are those of its first child.
    GameObject* art = worldObject("RoomPlayArt", button, {0.5f, 0.5f}, {0, 0}, {kPlaySide, kPlaySide});
    UiBuilder::AddImage(art, "", FamilyColor(kFamily), kPlaySide / 2 * kUnit);
    AddTweens(art);
    GameObject* icon = worldObject("RoomPlayIcon", art, {0.5f, 0.5f}, {6, 26}, {130, 130});
    UiBuilder::AddImage(icon, "Icons/play");
    GameObject* label = worldObject("RoomPlayLabel", art, {0.5f, 0.5f}, {0, -66}, {200, 64});
    UiBuilder::AddText(label, "",
                       {.fontSize = 50 * kUnit, .color = kInk, .bold = true, .bestFitMinSize = 30 * kUnit});
    LocalizedLabel::Add(label, "sticker_room_play", "Play");

    button->AddComponent<BoxCollider2D>()->size = Vector2{kPlaySide, kPlaySide} * kUnit;
    button->AddComponent<ButtonTap>()->nextSceneName = "categorySelectionCanvas";
}

// The tidy-up button, on the camera's object like the play button.
void makeTidyButton(GameObject* controls, StickerRoomArrangement* arrangement) {
    GameObject* button = UiBuilder::Create("RoomTidyButton", controls);
    auto* rect = button->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{kTidySide, kTidySide} * kUnit;
    button->transform->localPosition = {kTidyX * kUnit, kTidyY * kUnit, kControlsDepth};
    GameObject* art = worldObject("RoomTidyArt", button, {0.5f, 0.5f}, {0, 0}, {kTidySide, kTidySide});
    UiBuilder::AddImage(art, "", Color::White(), kTidySide / 2 * kUnit);
    AddTweens(art);
    GameObject* icon = worldObject("RoomTidyIcon", art, {0.5f, 0.5f}, {0, 16}, {100, 100});
    UiBuilder::AddImage(icon, "Icons/tidy");
    GameObject* label = worldObject("RoomTidyLabel", art, {0.5f, 0.5f}, {0, -50}, {160, 48});
    UiBuilder::AddText(label, "",
                       {.fontSize = 36 * kUnit, .color = kInk, .bold = true, .bestFitMinSize = 22 * kUnit});
    LocalizedLabel::Add(label, "sticker_room_tidy", "Tidy up");

    button->AddComponent<BoxCollider2D>()->size = Vector2{kTidySide, kTidySide} * kUnit;
    button->AddComponent<TidyUpButton>()->arrangement = arrangement;
}

// The room: the world-space canvas, the touch area and its playroom on one object at the world's origin,
// the camera below it (the framework keeps its position local to the area), the scroller and the
// stickers.
void buildRoom(const StickerBook& book, const std::vector<std::string>& words) {
    const bool empty = words.empty();
    RoomShape shape;
    shape.screens = empty ? 1 : Layout::kScreens;
    shape.left = Layout::RoomLeft();
    shape.right = shape.left + Layout::kScreenWidth * static_cast<float>(shape.screens);
    const Layout layout = Layout::For(static_cast<int>(words.size()));

    GameObject* room = UiBuilder::Create("Room", nullptr);
    auto* rect = room->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{shape.Width(), Layout::kScreenHeight} * kUnit;
    rect->pivot = shape.Origin();
    auto* canvas = room->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // Picked through colliders: the room's pictures take no UI clicks and block none.
    canvas->receivesRaycasts = false;
    auto* area = room->AddComponent<BoxCollider2D>();
    area->size = Vector2{shape.Width(), Layout::kScreenHeight} * kUnit;
    area->offset = Vector2{(shape.left + shape.right) / 2, 0} * kUnit;
    // Before the system, so that it starts the pan before the scroller's frame step.
    auto* playroom = room->AddComponent<StickerPlayroom>();
    playroom->openingPan = !empty;
    // Between the header and the banner's place, inside the walls.
    const float lowest = -Layout::kScreenHeight / 2 + kBannerSpace;
    playroom->bounds =
        Rect{shape.left * kUnit, lowest * kUnit, shape.Width() * kUnit, (kHeaderBottom - lowest) * kUnit};
    auto* voice = room->AddComponent<AudioSource>();

    // The camera, fitted to keep the design's screen in view; it opens at the far end of the room, where
    // the opening pan starts.
    GameObject* cameraObject = GameObject::Create("Main Camera", room);
    cameraObject->tag = "MainCamera";
    const float farEnd = Layout::ScreenCentre(shape.screens - 1);
    cameraObject->transform->localPosition = {farEnd * kUnit, 0, InteractiveSystem::CAMERA_Z};
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographicSize = Layout::kScreenHeight / 2 * kUnit;
    cam->backgroundColor = wallColor();
    cameraObject->AddComponent<BoardCameraFit>()->design =
        Vector2{Layout::kScreenWidth, Layout::kScreenHeight} * kUnit;

    auto* system = room->AddComponent<InteractiveSystem>();
    // After the system: the floor, wall and shelves find it when they wake.
    buildWalls(room, shape, layout, playroom);
    GameObject* scrollerObject = GameObject::Create("ScrollingObject", room);
    scrollerObject->AddComponent<BoxCollider2D>();
    auto* scroller = scrollerObject->AddComponent<StickerRoomScroller>();
    // Sideways only; an empty room, one screen wide, does not move at all.
    scroller->SetLocks(empty, true);
    scroller->overscroll = empty ? 0 : kOverscroll * kUnit;
    system->scrollingListner = scroller;

    for (size_t i = 0; i < words.size(); ++i) {
        RoomSticker* sticker = makeSticker(room, shape.Origin(), words[i], book, layout.slots[i].centre,
                                           layout.side, playroom, voice);
        // At the depth of what it stands on: a shelf's, or the floor's where its bottom is.
        const float bottom = layout.slots[i].centre.y - layout.side / 2;
        sticker->transform->localPosition.z = layout.slots[i].row > 0 ? kShelfZ : floorDepthAt(bottom);
    }

    // The arrangement the room was built with is its starting state, to which "tidy up" returns it.
    auto* arrangement = room->AddComponent<StickerRoomArrangement>();
    arrangement->room = playroom;
    room->AddComponent<StateManager>();

    makePlayButton(cameraObject);
    if (!empty) makeTidyButton(cameraObject, arrangement);
    // The controls are drawn over the stickers.
    cameraObject->transform->SetAsLastSibling();
    playroom->controls = cameraObject;
}

void buildEmptyState(GameObject* canvas) {
    MakeMascot(canvas, {0.5f, 0.5f}, {0, 180}, 480);
    GameObject* card = UiBuilder::Create("EmptyCard", canvas, {0.5f, 0.5f}, {0, -300}, {900, 300});
    UiBuilder::AddImage(card, "", Color::FromHex(0xFFFFFF, 0.85f), 48);
    GameObject* text = UiBuilder::Create("EmptyText", card, {0.5f, 0.5f}, {0, 0}, {820, 260});
    AddText(text, "", 76, true);
    LocalizedLabel::Add(text, "stickers_empty", "Find words to collect stickers!");
}

}  // namespace

void BuildStickerRoom(Scene&) {
    EnsureRoadServices(kFamily);
    const StickerBook book = StickerBook::OfGame();
    std::vector<std::string> words = book.Stickers();
    // A sticker whose word has lost its picture (a word list of another version) is kept but not shown.
    std::erase_if(words, [&](const std::string& w) { return !book.HasPicture(w); });

    buildRoom(book, words);

    GameObject* canvas = MakeCanvas("StickerRoomCanvas");
    GameObject* header = MakeHeader(canvas, kFamily, "", "Icons/stickers");
    // Over the room: a press on the header never reaches a sticker or the scroller under it.
    header->GetComponent<Image>()->raycastTarget = true;
    LocalizedLabel::Add(header->transform->Find("Title")->gameObject, "sticker_room_title", "My stickers");
    if (words.empty()) buildEmptyState(canvas);
}
