#include "stickers/StickerRoomScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "stickers/StickerBook.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ShapeWatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "interaction/core/SceneManager.h"
#include "interaction/entities/ButtonTap.h"
#include "interaction/entities/IEGround.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/entities/IEWall.h"
#include "interaction/state/StateManager.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "interaction/systems/VerticalInteractiveSystem.h"
#include "puzzle/BoardCameraFit.h"
#include "appflow/LocalizedLabel.h"
#include "appflow/RoadKit.h"
#include "appflow/RoadServices.h"
#include "stickers/RoomSticker.h"
#include "stickers/StickerDoor.h"
#include "stickers/StickerGardenScroller.h"
#include "stickers/StickerPalette.h"
#include "stickers/StickerPaletteButton.h"
#include "stickers/StickerPlayroom.h"
#include "stickers/StickerRoomArrangement.h"
#include "stickers/StickerRoomLayout.h"
#include "stickers/StickerRoomScroller.h"
#include "stickers/TidyUpButton.h"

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
// The door to the garden: its centre's distance from the far screen's centre, its foot, its size; where
// what comes back from the garden arrives.
constexpr float kDoorX = Layout::kDoorX;
constexpr float kDoorBottom = Layout::kDoorBottom;
constexpr float kDoorWidth = Layout::kDoorWidth, kDoorHeight = Layout::kDoorTop - kDoorBottom;
constexpr float kSpawnY = -250;
constexpr float kDoorZ = 15;
// The palette strip (world units): its height (the floor's band between the banner's place and the floor
// line, so that the shown strip covers no sticker and the view need not move), the side of its show/hide
// button.
constexpr float kStripHeight = (Layout::kFloorLine + Layout::kScreenHeight / 2 - kBannerSpace) * kUnit;
constexpr float kStripButton = 0.85f;
// The height of the button's centre above the view's bottom while the strip is hidden (world units).

// The garden: one screen wide, two high above the lawn, with the strip's room below the lawn.
constexpr float kGardenHeight = 2 * Layout::kScreenHeight;
constexpr float kGardenTop = -Layout::kScreenHeight / 2 + kGardenHeight;
constexpr float kGardenLawn = Layout::kFloorLine;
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
GameObject* makePlayButton(GameObject* controls, const std::string& prefix = "Room") {
    GameObject* button = UiBuilder::Create(prefix + "PlayButton", controls);
    auto* rect = button->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{kPlaySide, kPlaySide} * kUnit;
    button->transform->localPosition = {0, kPlayY * kUnit, kControlsDepth};
    // Its artwork comes first: the button's tweens are those of its first child.
    GameObject* art = worldObject(prefix + "PlayArt", button, {0.5f, 0.5f}, {0, 0}, {kPlaySide, kPlaySide});
    UiBuilder::AddImage(art, "", FamilyColor(kFamily), kPlaySide / 2 * kUnit);
    AddTweens(art);
    GameObject* icon = worldObject(prefix + "PlayIcon", art, {0.5f, 0.5f}, {6, 26}, {130, 130});
    UiBuilder::AddImage(icon, "Icons/play");
    GameObject* label = worldObject(prefix + "PlayLabel", art, {0.5f, 0.5f}, {0, -66}, {200, 64});
    UiBuilder::AddText(label, "",
                       {.fontSize = 50 * kUnit, .color = kInk, .bold = true, .bestFitMinSize = 30 * kUnit});
    LocalizedLabel::Add(label, "sticker_room_play", "Play");

    button->AddComponent<BoxCollider2D>()->size = Vector2{kPlaySide, kPlaySide} * kUnit;
    button->AddComponent<ButtonTap>()->nextSceneName = "categorySelectionCanvas";
    return button;
}

// The tidy-up button, on the camera's object like the play button.
GameObject* makeTidyButton(GameObject* controls, StickerRoomArrangement* arrangement,
                           const std::string& prefix = "Room") {
    GameObject* button = UiBuilder::Create(prefix + "TidyButton", controls);
    auto* rect = button->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{kTidySide, kTidySide} * kUnit;
    button->transform->localPosition = {kTidyX * kUnit, kTidyY * kUnit, kControlsDepth};
    GameObject* art = worldObject(prefix + "TidyArt", button, {0.5f, 0.5f}, {0, 0}, {kTidySide, kTidySide});
    UiBuilder::AddImage(art, "", Color::White(), kTidySide / 2 * kUnit);
    AddTweens(art);
    GameObject* icon = worldObject(prefix + "TidyIcon", art, {0.5f, 0.5f}, {0, 16}, {100, 100});
    UiBuilder::AddImage(icon, "Icons/tidy");
    GameObject* label = worldObject(prefix + "TidyLabel", art, {0.5f, 0.5f}, {0, -50}, {160, 48});
    auto* labelText = UiBuilder::AddText(
        label, "", {.fontSize = 36 * kUnit, .color = kInk, .bold = true, .bestFitMinSize = 22 * kUnit});
    LocalizedLabel::Add(label, "sticker_room_tidy", "Tidy up");

    button->AddComponent<BoxCollider2D>()->size = Vector2{kTidySide, kTidySide} * kUnit;
    auto* tidy = button->AddComponent<TidyUpButton>();
    tidy->arrangement = arrangement;
    tidy->label = labelText;
    return button;
}

GameObject* makeDoor(GameObject* room, Vector2 origin, const std::string& name, Vector2 foot, bool gate);

// The room: the world-space canvas, the touch area and its playroom on one object at the world's origin,
// the camera below it (the framework keeps its position local to the area), the scroller and the
// stickers.
StickerPlayroom* buildRoom(const StickerBook& book, const std::vector<std::string>& words,
                           GameObject* parent) {
    const bool empty = words.empty();
    RoomShape shape;
    shape.screens = empty ? 1 : Layout::kScreens;
    shape.left = Layout::RoomLeft();
    shape.right = shape.left + Layout::kScreenWidth * static_cast<float>(shape.screens);
    const Layout layout = Layout::For(static_cast<int>(words.size()));

    GameObject* room = UiBuilder::Create("Room", parent);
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
    cameraObject->AddComponent<BoardCameraFit>();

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
    playroom->playSide = kPlaySide;
    playroom->playLift = kPlayY + Layout::kScreenHeight / 2;
    playroom->tidySide = kTidySide;
    playroom->tidyFromRight = Layout::kScreenWidth / 2 - kTidyX;
    playroom->tidyUnderHeader = Layout::kHeaderBottom - kTidyY;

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

    playroom->playButton = makePlayButton(cameraObject);
    if (!empty) playroom->tidyButton = makeTidyButton(cameraObject, arrangement);
    // Before its system wakes, which takes the camera's view as it is then.
    playroom->FitToScreen({Screen::Width(), Screen::Height()});
    // The controls are drawn over the stickers.
    cameraObject->transform->SetAsLastSibling();
    playroom->controls = cameraObject;
    playroom->music = AudioClip::Load("Music/background");
    if (!empty) {
        // The door to the garden, on the far screen's floor, at its right.
        GameObject* door = makeDoor(room, shape.Origin(), "PlayroomDoor",
                                    {Layout::ScreenCentre(shape.screens - 1) + kDoorX, kDoorBottom}, false);
        playroom->door = door->GetComponent<StickerDoor>();
        GameObject* spawn =
            worldObject("PlayroomSpawn", room, shape.Origin(),
                        {Layout::ScreenCentre(shape.screens - 1) + kDoorX - 150, kSpawnY}, {0, 0});
        playroom->spawnPoint = spawn;
    }
    return playroom;
}

// A door (or the garden's gate) standing on the floor: its artwork is its first child, so that it hops on a
// tap.
GameObject* makeDoor(GameObject* room, Vector2 origin, const std::string& name, Vector2 foot, bool gate) {
    const Vector2 size = gate ? Vector2{300, 300} : Vector2{kDoorWidth, kDoorHeight};
    GameObject* door = worldObject(name, room, origin, {foot.x, foot.y + size.y / 2}, size);
    door->transform->localPosition.z = kDoorZ;
    GameObject* art = worldObject(name + "Art", door, {0.5f, 0.5f}, {0, 0}, size);
    if (gate) {
        // A little wooden gate: two posts, two rails and pickets.
        const Color wood = Color::FromHex(0xB07A4A), light = Color::FromHex(0xD9A873);
        for (float x : {-size.x / 2 + 22, size.x / 2 - 22}) {
            GameObject* post = worldObject(name + "Post", art, {0.5f, 0.5f}, {x, 0}, {44, size.y});
            UiBuilder::AddImage(post, "", wood, 14 * kUnit);
        }
        for (float y : {-size.y * 0.22f, size.y * 0.22f}) {
            GameObject* rail = worldObject(name + "Rail", art, {0.5f, 0.5f}, {0, y}, {size.x - 40, 26});
            UiBuilder::AddImage(rail, "", wood, 10 * kUnit);
        }
        for (int k = 0; k < 4; ++k) {
            const float x = -size.x / 2 + 70 + (size.x - 140) * static_cast<float>(k) / 3;
            GameObject* picket =
                worldObject(name + "Picket", art, {0.5f, 0.5f}, {x, -10}, {30, size.y * 0.8f});
            UiBuilder::AddImage(picket, "", light, 14 * kUnit);
        }
    } else {
        // A rounded wooden door in its frame, with the door picture as its sign.
        UiBuilder::AddImage(art, "", Color::FromHex(0x8C5A35), 40 * kUnit);
        GameObject* leaf =
            worldObject(name + "Leaf", art, {0.5f, 0.5f}, {0, -10}, {size.x - 40, size.y - 40});
        UiBuilder::AddImage(leaf, "", Color::FromHex(0xC98B55), 30 * kUnit);
        GameObject* knob = worldObject(name + "Knob", art, {0.5f, 0.5f}, {size.x / 2 - 45, -20}, {26, 26});
        UiBuilder::AddImage(knob, "", Color::FromHex(0xF2C94C), 15 * kUnit);
    }
    GameObject* sign = worldObject(name + "Sign", art, {0.5f, 0.5f}, {0, size.y / 2 - (gate ? 40 : 100)},
                                   {gate ? 130.f : 120.f, gate ? 130.f : 120.f});
    UiBuilder::AddImage(sign, gate ? "Pictures/house" : "Pictures/tree")->preserveAspect = true;
    auto* tweens = AddTweens(art);
    door->AddComponent<BoxCollider2D>()->size = size * kUnit;
    auto* sw = door->AddComponent<StickerDoor>();
    sw->artwork = tweens;
    return door;
}

// The garden: a lawn, the sky up to twice the screen's height, and a tree whose branches stickers sit on
// (ground surfaces, like the playroom's shelves); a sticker let go in mid-air falls to the branch below it
// or to the lawn. Scrolled up and down with a finger. Its gate leads back to the playroom.
StickerPlayroom* buildGarden(GameObject* parent, AudioSource*& voice) {
    const float bottom = -Layout::kScreenHeight / 2 - kStripHeight / kUnit;
    const float width = Layout::kScreenWidth, height = kGardenTop - bottom;
    GameObject* garden = UiBuilder::Create("Garden", parent);
    auto* rect = garden->GetComponent<RectTransform>();
    rect->sizeDelta = Vector2{width, height} * kUnit;
    rect->pivot = {0.5f, -bottom / height};
    auto* canvas = garden->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->receivesRaycasts = false;
    auto* area = garden->AddComponent<BoxCollider2D>();
    area->size = Vector2{width, height} * kUnit;
    area->offset = Vector2{0, (bottom + kGardenTop) / 2} * kUnit;
    auto* room = garden->AddComponent<StickerPlayroom>();
    room->roomName = "garden";
    room->openingPan = false;
    const float lowest = -Layout::kScreenHeight / 2 + kBannerSpace;
    room->bounds = Rect{-width / 2 * kUnit, lowest * kUnit, width * kUnit,
                        (kGardenTop - kHeaderHeight - lowest) * kUnit};
    voice = garden->AddComponent<AudioSource>();
    const Vector2 origin{0.5f, -bottom / height};

    GameObject* cameraObject = GameObject::Create("Garden Camera", garden);
    cameraObject->tag = "MainCamera";
    cameraObject->transform->localPosition = {0, 0, InteractiveSystem::CAMERA_Z};
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographicSize = Layout::kScreenHeight / 2 * kUnit;
    cam->backgroundColor = Color::FromHex(0xCDEBFA);
    cameraObject->AddComponent<BoardCameraFit>();

    auto* system = garden->AddComponent<VerticalInteractiveSystem>();
    system->LeftBound = -width / 2 * kUnit;
    system->RightBound = width / 2 * kUnit;
    system->BottomBound = bottom * kUnit;
    system->TopBound = kGardenTop * kUnit;

    // The sky's soft clouds and the sun, far behind.
    struct Picture {
        const char* name;
        Vector2 centre;
        float side;
    };
    const Picture sky[] = {{"Pictures/sun", {-300, kGardenTop - 430}, 280},
                           {"Pictures/cloud", {300, kGardenTop - 820}, 260},
                           {"Pictures/cloud", {320, 1650}, 240},
                           {"Pictures/cloud", {-340, 700}, 220},
                           {"Pictures/rainbow", {-280, 1500}, 260}};
    int k = 0;
    for (const Picture& p : sky) {
        GameObject* g = worldObject("Sky" + std::to_string(++k), garden, origin, p.centre, {p.side, p.side});
        UiBuilder::AddImage(g, p.name, Color::FromHex(0xFFFFFF, 0.9f))->preserveAspect = true;
    }
    // The tree: a trunk from the lawn up into a round crown, and branches on both sides.
    const Color bark = Color::FromHex(0x9A6A43), leaves = Color::FromHex(0x7CC46B);
    const float crownY = kGardenTop - 1000;
    GameObject* trunk = worldObject("Trunk", garden, origin, {0, (kGardenLawn - 80 + crownY) / 2},
                                    {150, crownY - kGardenLawn + 80});
    UiBuilder::AddImage(trunk, "", bark, 50 * kUnit);
    const struct {
        Vector2 centre;
        float side;
    } crown[] = {{{0, crownY + 160}, 620}, {{-250, crownY - 40}, 460}, {{250, crownY - 40}, 460}};
    for (const auto& c : crown) {
        GameObject* g =
            worldObject("Crown" + std::to_string(++k), garden, origin, c.centre, {c.side, c.side});
        UiBuilder::AddImage(g, "", leaves, c.side / 2 * kUnit);
    }

    // The lawn, reaching below the view for the strip's room.
    GameObject* lawn = worldObject("Lawn", garden, origin, {0, (bottom + kGardenLawn) / 2},
                                   {width + 2 * kBeyond, kGardenLawn - bottom});
    UiBuilder::AddImage(lawn, "", Color::FromHex(0x9BD77F));
    GameObject* edge =
        worldObject("LawnEdge", garden, origin, {0, kGardenLawn - 6}, {width + 2 * kBeyond, 12});
    UiBuilder::AddImage(edge, "", Color::FromHex(0x74B85B));
    const Picture flowers[] = {{"Pictures/tulip", {-440, kGardenLawn - 60}, 130},
                               {"Pictures/flower", {440, kGardenLawn - 80}, 140},
                               {"Pictures/mushroom", {150, kGardenLawn - 300}, 110},
                               {"Pictures/flower", {-120, kGardenLawn - 330}, 110}};
    for (const Picture& p : flowers) {
        GameObject* g =
            worldObject("Flower" + std::to_string(++k), garden, origin, p.centre, {p.side, p.side});
        UiBuilder::AddImage(g, p.name)->preserveAspect = true;
    }

    // The sky as a wall, the lawn as the ground, the branches as shelves.
    const float wallBottom = kGardenLawn;
    GameObject* wall = worldObject("GardenWall", garden, origin, {0, (wallBottom + kGardenTop) / 2},
                                   {width, kGardenTop - wallBottom});
    wall->transform->localPosition.z = kWallZ;
    wall->AddComponent<BoxCollider2D>();
    auto* wallEntity = wall->AddComponent<IEWall>();
    wallEntity->width = width * kUnit;
    wallEntity->height = (kGardenTop - wallBottom) * kUnit;
    wallEntity->depth = kWallZ - kFloorZ;
    const float groundTop = kGardenLawn + kFloorReach;
    GameObject* ground = worldObject("GardenGround", garden, origin, {0, (bottom + groundTop) / 2},
                                     {width, groundTop - bottom});
    ground->transform->localPosition.z = kFloorZ;
    ground->AddComponent<BoxCollider2D>();
    auto* groundEntity = ground->AddComponent<IEGround>();
    groundEntity->width = width * kUnit;
    groundEntity->height = (groundTop - bottom) * kUnit;
    groundEntity->depth = kFloorDepth;
    system->mainGround = groundEntity;
    const float branchTops[] = {-100, 420, 940, 1460, 1980};
    for (int b = 0; b < 5; ++b) {
        const float side = b % 2 ? 1.f : -1.f;
        const float w = 400, top = branchTops[b];
        GameObject* branch = worldObject("Branch" + std::to_string(b + 1), garden, origin,
                                         {side * (75 + w / 2 - 20), top - 20}, {w, 40});
        UiBuilder::AddImage(branch, "", bark, 20 * kUnit);
        // A tuft of leaves at its tip.
        for (int t = 0; t < 3; ++t) {
            GameObject* tuft = worldObject(
                "BranchLeaves" + std::to_string(b + 1) + "_" + std::to_string(t + 1), branch, {0.5f, 0.5f},
                {side * (w / 2 - 30 + 40.f * static_cast<float>(t % 2)), 10.f + 45.f * static_cast<float>(t)},
                {110, 110});
            UiBuilder::AddImage(tuft, "", t == 1 ? Color::FromHex(0x8FD27C) : leaves, 55 * kUnit);
        }
        branch->transform->localPosition.z = kShelfZ;
        branch->AddComponent<BoxCollider2D>()->size = Vector2{w, 40} * kUnit;
        room->shelves.emplace_back(branch->AddComponent<IEGroundSurface>());
    }

    GameObject* scrollerObject = GameObject::Create("ScrollingObject", garden);
    scrollerObject->AddComponent<BoxCollider2D>();
    auto* scroller = scrollerObject->AddComponent<StickerGardenScroller>();
    system->scrollingListner = scroller;

    GameObject* gate = makeDoor(garden, origin, "GardenGate", {-330, kDoorBottom}, true);
    room->door = gate->GetComponent<StickerDoor>();
    room->spawnPoint = worldObject("GardenSpawn", garden, origin, {380, -250}, {0, 0});

    auto* arrangement = garden->AddComponent<StickerRoomArrangement>();
    arrangement->room = room;
    // The playroom's keeps the record of both.
    arrangement->keeper = false;
    garden->AddComponent<StateManager>();
    room->playButton = makePlayButton(cameraObject, "Garden");
    room->tidyButton = makeTidyButton(cameraObject, arrangement, "Garden");
    room->playSide = kPlaySide;
    room->playLift = kPlayY + Layout::kScreenHeight / 2;
    room->tidySide = kTidySide;
    room->tidyFromRight = Layout::kScreenWidth / 2 - kTidyX;
    room->tidyUnderHeader = Layout::kHeaderBottom - kTidyY;
    room->FitToScreen({Screen::Width(), Screen::Height()});
    cameraObject->transform->SetAsLastSibling();
    room->controls = cameraObject;
    room->music = AudioClip::Load("Music/garden");
    // Put away until its door is opened, the garden is laid out now: what arrives through the door the
    // frame it opens finds its branches, lawn and spawn point in their places.
    for (RectTransform* r : garden->GetComponentsInChildren<RectTransform>(true)) r->ForceUpdate();
    return room;
}

// The palette strip on its rig (which follows the open room's view): a white band across the view with
// the stickers not yet placed, and its show/hide button riding on it at the left.
StickerPalette* buildPalette(StickerPlayroom* playroom, GameObject* safePanel) {
    GameObject* rig = UiBuilder::Create("PaletteRig", playroom->gameObject);
    auto* rigRect = rig->GetComponent<RectTransform>();
    rigRect->sizeDelta = {0, 0};
    // Placed from the room's origin, where the camera's position is counted from.
    rigRect->anchorMin = rigRect->anchorMax = playroom->GetComponent<RectTransform>()->pivot;
    GameObject* strip = UiBuilder::Create("Palette", rig);
    strip->GetComponent<RectTransform>()->sizeDelta =
        Vector2{Layout::kScreenWidth * 3, kStripHeight / kUnit} * kUnit;
    UiBuilder::AddImage(strip, "", Color::FromHex(0xFFFFFF, 0.92f), 0.3f);
    GameObject* rim = worldObject("PaletteRim", strip, {0.5f, 1}, {0, -6}, {Layout::kScreenWidth * 3, 12});
    UiBuilder::AddImage(rim, "", Tint(FamilyColor(kFamily), 0.45f));
    strip->AddComponent<BoxCollider2D>();
    // What scrolls: a point at the strip's centre, from which the items are laid out.
    GameObject* contents = UiBuilder::Create("Contents", strip);
    contents->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    // Said on the strip while it holds no sticker, in the middle of the view, between the strip's button
    // and the play button (which moves aside over the strip's right end while it shows).
    GameObject* empty = worldObject("PaletteEmpty", strip, {0.5f, 0.5f}, {0, 0}, {520, kStripHeight / kUnit});
    UiBuilder::AddImage(worldObject("PaletteEmptyMascot", empty, {0.5f, 0.5f}, {-190, 0}, {130, 130}),
                        "Icons/mascot")
        ->preserveAspect = true;
    GameObject* emptyText = worldObject("PaletteEmptyText", empty, {0.5f, 0.5f}, {75, 0}, {360, 200});
    AddText(emptyText, "", 50 * kUnit, true);
    LocalizedLabel::Add(emptyText, "stickers_all_out", "All your stickers are out!");
    empty->SetActive(false);
    // Its button: a canvas of its own below the palette (the palette finds it there).
    const float side = kStripButton / kUnit;
    GameObject* button = UiBuilder::Create("PaletteButton", strip);
    button->GetComponent<RectTransform>()->sizeDelta = Vector2{side, side} * kUnit;
    button->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* art = worldObject("PaletteButtonArt", button, {0.5f, 0.5f}, {0, 0}, {side, side});
    UiBuilder::AddImage(art, "", Color::White(), side / 2 * kUnit);
    AddTweens(art);
    GameObject* icon =
        worldObject("PaletteButtonIcon", art, {0.5f, 0.5f}, {0, 0}, {side * 0.7f, side * 0.7f});
    UiBuilder::AddImage(icon, "Icons/stickers")->preserveAspect = true;
    button->AddComponent<BoxCollider2D>()->size = Vector2{side, side} * kUnit;

    auto* palette = strip->AddComponent<StickerPalette>();
    palette->contents = contents;
    palette->emptyLine = empty;
    palette->height = kStripHeight;
    palette->safePanel = safePanel;
    // Shown above the banner's place; hidden just below the view, its button peeking up (the room's view
    // sets them, FitStrip).
    // The button: at the view's lower left while the strip is hidden, clear of the floor's stickers above it
    // and of the low part of the floor (where a finger swipes the room), and as far above the strip when
    // it is shown.

    palette->showPositionCamera = 0;
    palette->movesCamera = false;
    playroom->palette = palette;
    playroom->FitStrip();
    button->AddComponent<StickerPaletteButton>()->palette = palette;
    playroom->paletteRig = rig;
    return palette;
}

void buildEmptyState(GameObject* screen) {
    // In the middle of the safe area, clear of the play button as it rises over a bottom inset.
    GameObject* canvas = MakeSafePanel(screen, "EmptyPanel");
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

    GameObject* rooms = GameObject::Create("StickerRooms");
    StickerPlayroom* playroom = buildRoom(book, words, rooms);

    GameObject* canvas = MakeCanvas("StickerRoomCanvas");
    GameObject* header = MakeHeader(canvas, kFamily, "", "Icons/stickers");
    // Across the whole canvas, however wide.
    if (auto* band = header->GetComponent<RectTransform>()) {
        band->anchorMin.x = 0;
        band->anchorMax.x = 1;
        band->sizeDelta.x = 0;
    }
    // Over the room: a press on the header never reaches a sticker or the scroller under it.
    header->GetComponent<Image>()->raycastTarget = true;
    LocalizedLabel::Add(header->transform->Find("Title")->gameObject, "sticker_room_title", "My stickers");
    if (words.empty()) {
        buildEmptyState(canvas);
        return;
    }
    // The garden beyond the playroom's door, the strip along the bottom, clear of the screen's lower
    // inset, and the manager that keeps one room open at a time.
    AudioSource* gardenVoice = nullptr;
    StickerPlayroom* garden = buildGarden(rooms, gardenVoice);
    GameObject* bottomPanel = MakeSafePanel(canvas, "BottomPanel");
    StickerPalette* palette = buildPalette(playroom, bottomPanel);
    for (StickerPlayroom* r : {playroom, garden}) {
        r->palette = palette;
        r->paletteRig = playroom->paletteRig;
    }
    if (auto* scroller = dynamic_cast<StickerGardenScroller*>(garden->Scroller()))
        scroller->palette = palette;
    playroom->door->targetScene = garden->System();
    playroom->door->spawnPoint = garden->spawnPoint;
    garden->door->targetScene = playroom->System();
    garden->door->spawnPoint = playroom->spawnPoint;

    // Added last: it finds the systems and the palette made, and wakes them in its own order.
    InteractiveSystem* playroomSystem = playroom->System();
    const float farEnd = playroomSystem->gameObject->transform->Find("Main Camera")->localPosition.x;
    // The scene's components wake when it is built, in the order they were added: the manager wakes
    // with its systems set.
    auto* manager = rooms->AddComponent<Core::SceneManager>();
    manager->iSystems = {playroomSystem, garden->System()};
    playroom->openingFrom = farEnd;
    // A change of the screen's shape lays both rooms out again, as they are.
    rooms->AddComponent<ShapeWatcher>()->onShapeChanged = [playroom = Ref<StickerPlayroom>(playroom),
                                                          garden = Ref<StickerPlayroom>(garden)](Vector2Int s) {
        for (StickerPlayroom* r : {playroom.Get(), garden.Get()})
            if (r) r->FitToScreen(s);
    };
}
