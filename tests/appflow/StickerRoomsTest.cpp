// The sticker room's two rooms with real fingers on the headless backend: the palette strip along the
// bottom (shown and hidden with the view, a sticker let go over it going in where it was let go, one
// pressed in it coming out under the finger, the strip flung and springing back), the playroom's door and
// the garden's gate carrying stickers across, the scene audio manager keeping one room open with its own
// music and a half second of silence after each change, "tidy up" in each room, and the arrangement with
// its rooms and strip kept across runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "RoadTestSupport.h"
#include "StickerTestSupport.h"
#include "stickers/StickerBook.h"
#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "interaction/core/SceneManager.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "appflow/RoadKit.h"
#include "stickers/RoomSticker.h"
#include "stickers/StickerDoor.h"
#include "stickers/StickerPalette.h"
#include "stickers/TidyUpButton.h"
#include "engine/ui/Text.h"
#include "stickers/StickerPlayroom.h"
#include "stickers/StickerRoomArrangement.h"
#include "stickers/StickerRoomLayout.h"
#include "stickers/StickerRoomScene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using road_test::DataFolder;
using road_test::Game;
using Names = std::vector<std::string>;
using ::testing::ElementsAre;

constexpr float kPixels = 1.f / kStickerRoomUnit;

Names wordsOf(const std::vector<RoomSticker*>& stickers) {
    Names out;
    for (RoomSticker* s : stickers) out.push_back(s->word);
    return out;
}

class Rooms : public ::testing::Test {
public:
    explicit Rooms(engine::HarnessOptions options = {}) : game(std::move(options)) {}

    void Open(int count = 10, bool earn = true) {
        if (earn) {
            StickerBook book = StickerBook::OfGame();
            for (const std::string& w : road_test::FirstStickerWords(count)) ASSERT_TRUE(book.Earn(w));
        }
        game.Open("StickerRoom");
        playroom = StickerPlayroom::Named("playroom");
        garden = StickerPlayroom::Named("garden");
        ASSERT_NE(playroom, nullptr);
        ASSERT_NE(garden, nullptr);
        palette = playroom->palette.Get();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(game.h.StepUntil([&] {
            return playroom->OpeningPanDone() && std::abs(playroom->System()->CameraPosition().x) < 1e-3f;
        }));
    }
    RoomSticker* Sticker(const std::string& word) const {
        for (StickerPlayroom* r : StickerPlayroom::All())
            for (RoomSticker* s : r->Stickers())
                if (s->word == word) return s;
        for (RoomSticker* s : palette->Stickers())
            if (s->word == word) return s;
        return nullptr;
    }
    Vector2 ScreenOf(engine::GameObject* g) const { return game.h.WorldToScreen(g->transform->Position()); }
    Vector2 ScreenOf(RoomSticker* s) const { return ScreenOf(s->gameObject); }
    // The stand-in of a sticker in the strip.
    RoomSticker* StandIn(RoomSticker* s) const {
        for (IObject* item : palette->Items())
            if (auto* si = dynamic_cast<RoomSticker*>(item); si && si->original.Get() == s) return si;
        return nullptr;
    }
    // Presses at a screen point, moves to another in steps, holds a moment and lets go; then lets things
    // settle.
    void Carry(Vector2 from, Vector2 to) {
        game.h.Press(from);
        game.h.Drag(to, 0, 10);
        game.h.Step(40);
        game.h.Release(0);
        game.h.Step(40);
    }
    void ToggleStrip() {
        game.h.Tap(ScreenOf(game.h.Find("PaletteButton")));
        game.h.StepSeconds(1.5);
    }
    float CameraY(StickerPlayroom* r) const { return r->System()->Camera()->transform->localPosition.y; }
    // Swipes the playroom to its far end, where the door is.
    void ToTheDoor() {
        for (int k = 0; k < 4; ++k) {
            game.h.Press({950, 150});
            game.h.Drag({150, 150}, 0, 8);
            game.h.Release(0);
            game.h.Step(40);
        }
        game.h.StepSeconds(2);
    }
    // Takes a sticker onto the room's door (or gate) and waits until it has gone through.
    void ThroughTheDoor(RoomSticker* s, StickerPlayroom* from) {
        Carry(ScreenOf(s), ScreenOf(from->door->gameObject));
        game.h.StepSeconds(StickerDoor::OPEN_DELAY + 0.1);
    }

    Game game;
    StickerPlayroom* playroom = nullptr;
    StickerPlayroom* garden = nullptr;
    StickerPalette* palette = nullptr;
};

}  // namespace

// One room open at a time: the playroom first, its system the only active one, the strip in it and hidden,
// the back button shown, the playroom's music playing.
TEST_F(Rooms, TheScreenOpensInThePlayroomWithTheStripHidden) {
    Open();
    EXPECT_EQ(StickerPlayroom::Current(), playroom);
    EXPECT_TRUE(playroom->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(garden->gameObject->ActiveInHierarchy());
    EXPECT_EQ(Core::SceneManager::Instance()->currentISystem.Get(), playroom->System());
    EXPECT_EQ(palette->GetISystem(), playroom->System());
    EXPECT_FALSE(palette->isShowing);
    EXPECT_TRUE(game.gm().backButton->ActiveInHierarchy());
    EXPECT_GE(game.h.SoundCount("Music/background"), 1);
    EXPECT_EQ(game.h.SoundCount("Music/garden"), 0);
    // The strip lies below the view; its button peeks up at the lower left, a child's size.
    const engine::Rect button =
        game.h.Find("PaletteButton")->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GE(std::min(button.width, button.height), 140);
    EXPECT_GE(button.y, 0);
    EXPECT_LT(button.center().x, 540);
    EXPECT_LT(ScreenOf(palette->gameObject).y + palette->height / 2 * kPixels, 0);
}

// The button slides the strip up into the floor's band under the floor line, and back: the view stays
// where it is (the room never slides under the header), the button stays at its place on the screen all
// the while (in the shown strip's middle), and the play button, whose place the strip takes, is put away
// until the strip is back.
TEST_F(Rooms, TheButtonShowsAndHidesTheStripAndTheRoomStaysStill) {
    Open();
    engine::GameObject* button = game.h.Find("PaletteButton");
    const Vector2 buttonAt = ScreenOf(button);
    const float playBefore = ScreenOf(playroom->playButton.Get()).y;
    const float cameraBefore = CameraY(playroom);
    game.h.ClearSounds();
    game.h.Tap(buttonAt);
    for (int frame = 0; frame < 90; ++frame) {
        game.h.Step();
        ASSERT_NEAR(ScreenOf(button).y, buttonAt.y, 0.5f) << "frame " << frame;
        ASSERT_NEAR(ScreenOf(button).x, buttonAt.x, 0.5f) << "frame " << frame;
        ASSERT_NEAR(CameraY(playroom), cameraBefore, 1e-4) << "frame " << frame;
    }
    EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
    EXPECT_TRUE(palette->isShowing);
    const float stripTop = ScreenOf(palette->gameObject).y + palette->height / 2 * kPixels;
    const float stripBottom = stripTop - palette->height * kPixels;
    EXPECT_NEAR(stripBottom, road::kBannerSpace, 1) << "above the banner's place";
    EXPECT_LE(stripTop, 960 + StickerRoomLayout::kFloorLine + 1) << "under the floor line";
    EXPECT_NEAR(buttonAt.y, ScreenOf(palette->gameObject).y, 0.5f) << "in the strip's middle";
    EXPECT_FALSE(playroom->playButton->ActiveInHierarchy());

    ToggleStrip();
    EXPECT_FALSE(palette->isShowing);
    EXPECT_NEAR(CameraY(playroom), cameraBefore, 1e-4);
    EXPECT_LT(ScreenOf(palette->gameObject).y + palette->height / 2 * kPixels, 0);
    EXPECT_NEAR(ScreenOf(playroom->playButton.Get()).y, playBefore, 0.5f);
    EXPECT_TRUE(playroom->playButton->ActiveInHierarchy());
    EXPECT_NEAR(ScreenOf(playroom->playButton.Get()).x, 540, 0.5f);
    EXPECT_NEAR(ScreenOf(button).y, buttonAt.y, 0.5f);
}

// A bottom inset of the safe area lifts the strip and its button clear of it.
TEST_F(Rooms, TheStripStaysClearOfTheBottomInset) {
    game.h.Backend().SetSafeArea(engine::Rect{0, 120, 1080, 1800});
    Open();
    game.h.Step(2);
    const engine::Rect button =
        game.h.Find("PaletteButton")->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GE(button.y, 120);
    ToggleStrip();
    const float stripBottom = ScreenOf(palette->gameObject).y - palette->height / 2 * kPixels;
    EXPECT_NEAR(stripBottom, 120 + road::kBannerSpace, 1);
}

// The controls that ride with each room's view keep clear of the screen's unsafe borders, whatever the
// inset: "Tidy up" below the header (which hangs from the top inset) and inside the right edge, "Play"
// above the bottom inset (away while the strip is out), the palette button above the inset and inside the
// shown strip; the hidden strip lies
// wholly out of view, not peeking out in the border; a sticker put down low on the floor stays above the
// bottom inset. Insets in screen pixels (the design's own here).
struct Insets {
    const char* name;
    float top, right, bottom, left;
};

class RoomsWithInsets : public Rooms, public ::testing::WithParamInterface<Insets> {};

TEST_P(RoomsWithInsets, TheControlsKeepClearOfTheUnsafeBorders) {
    const Insets in = GetParam();
    game.h.Backend().SetSafeArea(
        engine::Rect{in.left, in.bottom, 1080 - in.left - in.right, 1920 - in.bottom - in.top});
    Open();
    game.h.Step(2);
    auto screenRect = [](engine::GameObject* g) {
        return g->GetComponent<engine::RectTransform>()->GetScreenRect();
    };
    const float headerBottom = screenRect(game.h.Find("Header")).y;
    ASSERT_NEAR(headerBottom, 1920 - in.top - road::kHeaderHeight, 1);
    const float stripHalf = palette->height / 2 * kPixels;
    auto check = [&](StickerPlayroom* room, const char* where) {
        SCOPED_TRACE(where);
        const engine::Rect tidy = screenRect(room->tidyButton.Get());
        EXPECT_LE(tidy.yMax(), headerBottom - 10) << "under the header";
        EXPECT_LE(tidy.xMax(), 1080 - in.right);
        EXPECT_GE(tidy.width, 140);
        const engine::Rect play = screenRect(room->playButton.Get());
        EXPECT_GE(play.y, in.bottom + 60) << "above the bottom inset";
        EXPECT_NEAR(play.center().x, (in.left + 1080 - in.right) / 2, 1) << "in the middle of the safe width";
        EXPECT_LT(ScreenOf(palette->gameObject).y + stripHalf, 0) << "the hidden strip out of view";
        EXPECT_GE(screenRect(game.h.Find("PaletteButton")).y, in.bottom);
        ToggleStrip();
        ASSERT_TRUE(palette->isShowing);
        const float stripTop = ScreenOf(palette->gameObject).y + stripHalf;
        EXPECT_NEAR(stripTop - 2 * stripHalf, in.bottom + road::kBannerSpace, 1);
        EXPECT_FALSE(room->playButton->ActiveInHierarchy()) << "the play button away while the strip is out";
        EXPECT_LE(stripTop, headerBottom - room->tidyButton->GetComponent<engine::RectTransform>()->GetScreenRect().height)
            << "the strip's top low on the screen";
        const engine::Rect button = screenRect(game.h.Find("PaletteButton"));
        EXPECT_GE(button.y, stripTop - 2 * stripHalf) << "the button inside the shown strip";
        EXPECT_LE(button.yMax(), stripTop);
        ToggleStrip();
        EXPECT_FALSE(palette->isShowing);
        EXPECT_NEAR(screenRect(room->playButton.Get()).y, play.y, 0.5f) << "back down with the strip";
    };
    check(playroom, "playroom");

    RoomSticker* cat = Sticker("cat");
    Carry(ScreenOf(cat), {320, 20});
    EXPECT_GE(cat->Bottom() * kPixels + 960, in.bottom + road::kBannerSpace - 1)
        << "put down clear of the bottom inset";

    ToTheDoor();
    game.h.Tap(ScreenOf(playroom->door->gameObject));
    game.h.StepSeconds(StickerDoor::OPEN_DELAY + 0.1);
    ASSERT_EQ(StickerPlayroom::Current(), garden);
    game.h.Step(2);
    check(garden, "garden");
}

INSTANTIATE_TEST_SUITE_P(Insets, RoomsWithInsets,
                         ::testing::Values(Insets{"None", 0, 0, 0, 0}, Insets{"Notch", 90, 0, 0, 0},
                                           Insets{"HomeBar", 0, 0, 120, 0},
                                           Insets{"NotchAndBar", 90, 0, 200, 0},
                                           Insets{"EverySide", 60, 70, 100, 30}),
                         [](const ::testing::TestParamInfo<Insets>& info) { return info.param.name; });

// Let go over the shown strip, a sticker goes in where it was let go: the strip keeps its order by where
// each was dropped, and its items glide to their places 3 units apart. Over the hidden strip nothing goes in.
TEST_F(Rooms, AStickerLetGoOverTheStripGoesInWhereItWasLetGo) {
    Open();
    // Hidden: let go there, it stays in the room.
    RoomSticker* cat = Sticker("cat");
    Carry(ScreenOf(cat), {320, 60});
    EXPECT_FALSE(cat->inPalette);
    // Up again, clear of the floor's band the shown strip covers.
    Carry(ScreenOf(cat), {320, 900});

    ToggleStrip();
    const float stripY = ScreenOf(palette->gameObject).y;
    game.h.ClearSounds();
    Carry(ScreenOf(cat), {540, stripY});
    EXPECT_TRUE(cat->inPalette);
    EXPECT_FALSE(cat->gameObject->ActiveInHierarchy()) << "the sticker waits; its stand-in is drawn";
    EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPieceDrop"), 1);
    // Left of the cat, then between the two.
    Carry(ScreenOf(Sticker("dog")), {330, stripY});
    ASSERT_THAT(wordsOf(palette->Stickers()), ElementsAre("dog", "cat"));
    const float between = (ScreenOf(StandIn(Sticker("dog"))).x + ScreenOf(StandIn(cat)).x) / 2;
    RoomSticker* cow = Sticker("cow");
    game.h.Press(ScreenOf(cow));
    game.h.Drag({between, stripY}, 0, 10);
    game.h.Step(40);
    game.h.Release(0);
    EXPECT_TRUE(StandIn(cat)->IsMoving()) << "the items glide to their new places";
    game.h.Step(60);
    EXPECT_THAT(wordsOf(palette->Stickers()), ElementsAre("dog", "cow", "cat"));
    const float xs[] = {-3, 0, 3};
    int k = 0;
    for (IObject* item : palette->Items()) {
        EXPECT_NEAR(item->transform->localPosition.x, xs[k++], 1e-4);
        // Drawn in the strip, at the strip's height.
        const engine::Rect drawn = item->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_NEAR(drawn.center().y, stripY, 1) << item->gameObject->name;
        EXPECT_NEAR(drawn.height, palette->itemSide * kPixels, 2);
    }
    for (RoomSticker* s : {Sticker("dog"), cow, cat})
        EXPECT_FALSE(s->gameObject->ActiveInHierarchy()) << s->word;
}

// Pressed in the strip, a sticker comes out under the finger as the room's own again, and is put down
// where the finger leaves it; the strip closes up.
TEST_F(Rooms, AStickerPressedInTheStripComesOutUnderTheFinger) {
    Open();
    ToggleStrip();
    const float stripY = ScreenOf(palette->gameObject).y;
    for (const char* w : {"cat", "dog", "cow"}) Carry(ScreenOf(Sticker(w)), {150, stripY});
    ASSERT_THAT(wordsOf(palette->Stickers()), ElementsAre("cow", "dog", "cat"));
    game.h.Step(60);
    RoomSticker* dog = Sticker("dog");
    const Vector2 at = ScreenOf(StandIn(dog));
    game.h.ClearSounds();
    game.h.Press(at);
    EXPECT_TRUE(dog->IsHeld());
    EXPECT_TRUE(dog->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(dog->inPalette);
    EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPiecePick"), 1);
    const Vector2 to{540, 800};
    game.h.Drag(to, 0, 10);
    game.h.Step(40);
    EXPECT_LT((ScreenOf(dog) - to).Magnitude(), 10) << "it follows the finger";
    game.h.Release(0);
    game.h.Step(60);
    EXPECT_TRUE(playroom->Holds(dog));
    EXPECT_EQ(dog->GetISystem(), playroom->System());
    EXPECT_THAT(wordsOf(palette->Stickers()), ElementsAre("cow", "cat"));
    const float xs[] = {-1.5f, 1.5f};
    int k = 0;
    for (IObject* item : palette->Items()) EXPECT_NEAR(item->transform->localPosition.x, xs[k++], 1e-4);
    // In front of the wall it falls to the floor or a shelf, as any sticker let go there.
    EXPECT_FALSE(dog->IsMoving());
    EXPECT_LT(dog->Bottom() * kPixels, 0);
}

// A finger on the strip between its stickers scrolls it: it flings on after the finger lifts, and
// springs back inside its limits.
TEST_F(Rooms, TheStripScrollsFlingsAndSpringsBack) {
    Open(12);
    ToggleStrip();
    for (RoomSticker* s : playroom->Stickers())
        if (palette->Stickers().size() < 8) palette->PutIn(s, false);
    game.h.Step(60);
    ASSERT_EQ(palette->Items().size(), 8u);
    ASSERT_NEAR(palette->LeftLimitSoft(), -12 + palette->GetISystem()->cameraSize.x / 2, 1e-4);
    engine::GameObject* contents = palette->contents.Get();
    // In the gap between two items: no sticker there to take out.
    const float gapX =
        (ScreenOf(palette->Items()[3]->gameObject).x + ScreenOf(palette->Items()[4]->gameObject).x) / 2;
    const float stripY = ScreenOf(palette->gameObject).y;
    game.h.Press({gapX, stripY});
    game.h.Drag({gapX - 300, stripY}, 0, 10);
    EXPECT_NEAR(contents->transform->localPosition.x, -300 / kPixels, 1e-3) << "held under the finger";
    EXPECT_TRUE(palette->Stickers().size() == 8u) << "nothing taken out";
    game.h.Release(0);
    EXPECT_NEAR(palette->TargetX(), -300 / kPixels - 5 * 30 / kPixels, 1e-3) << "the fling";
    game.h.Step(120);
    EXPECT_NEAR(contents->transform->localPosition.x, -450 / kPixels, 1e-3);
    // Far past the end: never past the hard limit, back to the soft one. Each stroke starts in a gap on the
    // right of the view.
    auto gapOnTheRight = [&] {
        float best = 0;
        const auto items = palette->Items();
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            const float x = (ScreenOf(items[i]->gameObject).x + ScreenOf(items[i + 1]->gameObject).x) / 2;
            if (x < 1000 && x > best) best = x;
        }
        return best;
    };
    float lowest = 0;
    for (int k = 0; k < 3; ++k) {
        const float from = gapOnTheRight();
        ASSERT_GT(from, 400);
        game.h.Press({from, stripY});
        for (int s = 1; s <= 8; ++s) {
            game.h.Drag({from - 60.f * static_cast<float>(s), stripY}, 0, 1);
            lowest = std::min(lowest, contents->transform->localPosition.x);
        }
        game.h.Release(0);
        for (int s = 0; s < 30; ++s) {
            game.h.Step();
            lowest = std::min(lowest, contents->transform->localPosition.x);
        }
    }
    game.h.Step(200);
    EXPECT_GE(lowest, palette->LeftLimit() - 1e-4);
    EXPECT_NEAR(contents->transform->localPosition.x, palette->LeftLimitSoft(), 1e-3);
}

// Let go on the door, a sticker is carried into the garden: the garden opens (its system the only active
// one, the strip handed to it), the sticker arrives up to 2 units left of the garden's spawn point and
// settles there; the gate brings it back the same way.
TEST_F(Rooms, TheDoorCarriesAStickerIntoTheGardenAndTheGateBringsItBack) {
    Open();
    ToTheDoor();
    RoomSticker* s = nullptr;
    for (RoomSticker* c : playroom->Stickers()) {
        const Vector2 p = ScreenOf(c);
        if (p.x > 150 && p.x < 700 && p.y > 400) s = c;
    }
    ASSERT_NE(s, nullptr);
    ThroughTheDoor(s, playroom);
    EXPECT_EQ(StickerPlayroom::Current(), garden);
    EXPECT_FALSE(playroom->gameObject->ActiveInHierarchy());
    EXPECT_EQ(Core::SceneManager::Instance()->currentISystem.Get(), garden->System());
    EXPECT_EQ(palette->GetISystem(), garden->System());
    EXPECT_EQ(palette->transform->Parent()->Parent(), garden->transform) << "the strip rides in the garden";
    EXPECT_TRUE(garden->Holds(s));
    EXPECT_FALSE(playroom->Holds(s));
    EXPECT_EQ(s->GetISystem(), garden->System());
    game.h.StepUntil([&] { return !s->IsMoving(); });
    EXPECT_EQ(garden->controls->transform->GetSiblingIndex() + 1, garden->transform->ChildCount())
        << "the garden's buttons drawn over what came in";
    const float dx = s->transform->Position().x - garden->spawnPoint->transform->Position().x;
    EXPECT_TRUE(std::abs(dx) < 1e-3f || std::abs(dx + 1) < 1e-3f || std::abs(dx + 2) < 1e-3f) << dx;
    // It settles on a branch below it or the lawn.
    engine::Transform* on = s->transform->Parent();
    EXPECT_TRUE(on == garden->transform || on->gameObject->name.rfind("Branch", 0) == 0)
        << on->gameObject->name;

    game.h.StepSeconds(1);
    ThroughTheDoor(s, garden);
    EXPECT_EQ(StickerPlayroom::Current(), playroom);
    EXPECT_TRUE(playroom->Holds(s));
    game.h.StepUntil([&] { return !s->IsMoving(); });
    const float back = s->transform->Position().x - playroom->spawnPoint->transform->Position().x;
    EXPECT_TRUE(std::abs(back) < 1e-3f || std::abs(back + 1) < 1e-3f || std::abs(back + 2) < 1e-3f) << back;
}

// A tap on the door only opens the other room; the garden scrolls up its tree and down again.
TEST_F(Rooms, ATapOnTheDoorOpensTheGardenWhichScrollsUpAndDown) {
    Open();
    ToTheDoor();
    game.h.ClearSounds();
    game.h.Tap(ScreenOf(playroom->door->gameObject));
    EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
    game.h.StepSeconds(StickerDoor::OPEN_DELAY + 0.1);
    ASSERT_EQ(StickerPlayroom::Current(), garden);
    EXPECT_GE(game.h.SoundCount("Music/garden"), 1);
    EXPECT_FALSE(playroom->gameObject->GetComponents<engine::AudioSource>().back()->IsPlaying())
        << "one music at a time";
    EXPECT_NEAR(CameraY(garden), 0, 1e-4);
    game.h.Press({540, 1400});
    game.h.Drag({540, 400}, 0, 10);
    game.h.Release(0);
    game.h.Step(120);
    EXPECT_GT(CameraY(garden), 4) << "up the tree";
    for (int k = 0; k < 4; ++k) {
        game.h.Press({540, 400});
        game.h.Drag({540, 1500}, 0, 10);
        game.h.Release(0);
        game.h.Step(30);
    }
    game.h.Step(120);
    EXPECT_NEAR(CameraY(garden), -palette->height, 1e-3) << "down to the lawn, as low as the strip's room";
}

// After a change of room the rooms' entity sounds are off for half a second: a sticker tapped 0.3 s after
// says nothing, one tapped once the half second is over says its word.
TEST_F(Rooms, SoundsAreOffForHalfASecondAfterAChangeOfRoom) {
    Open();
    ToTheDoor();
    RoomSticker* s = nullptr;
    for (RoomSticker* c : playroom->Stickers())
        if (ScreenOf(c).x > 150 && ScreenOf(c).x < 700 && ScreenOf(c).y > 400) s = c;
    ASSERT_NE(s, nullptr);
    game.h.Press(ScreenOf(s));
    game.h.Drag(ScreenOf(playroom->door->gameObject), 0, 10);
    game.h.Step(40);
    game.h.Release(0);
    ASSERT_TRUE(game.h.StepUntil([&] { return StickerPlayroom::Current() == garden; }, 60));
    const double changed = engine::Time::TimeSinceStart();
    game.h.StepUntil([&] { return engine::Time::TimeSinceStart() - changed >= 0.3 - 1e-6; });
    EXPECT_FALSE(Core::SceneManager::soundEnabled);
    game.h.ClearSounds();
    game.h.Tap(ScreenOf(s));
    EXPECT_EQ(game.h.SoundCount("Words/" + s->word), 0);
    game.h.StepSeconds(0.5);
    EXPECT_TRUE(Core::SceneManager::soundEnabled);
    game.h.Tap(ScreenOf(s));
    EXPECT_EQ(game.h.SoundCount("Words/" + s->word), 1);
}

// "Tidy up" in a room returns that room to how the screen started: in the garden, what was brought there
// goes back to its place in the playroom and the rest of the playroom stays as played; in the playroom,
// every sticker comes back, from the garden and from the strip too.
TEST_F(Rooms, TidyUpReturnsTheOpenRoomToItsStart) {
    Open();
    std::map<std::string, std::pair<engine::Transform*, Vector3>> start;
    for (RoomSticker* s : playroom->Stickers())
        start[s->word] = {s->transform->Parent(), s->transform->Position()};
    auto atStart = [&](RoomSticker* s) {
        return s->transform->Parent() == start[s->word].first &&
               (s->transform->Position() - start[s->word].second).Magnitude() < 1e-4f;
    };
    ToggleStrip();
    RoomSticker* cat = Sticker("cat");
    Carry(ScreenOf(cat), {540, ScreenOf(palette->gameObject).y});
    ASSERT_TRUE(cat->inPalette);
    ToggleStrip();
    ToTheDoor();
    RoomSticker* traveller = nullptr;
    for (RoomSticker* c : playroom->Stickers())
        if (ScreenOf(c).x > 150 && ScreenOf(c).x < 700 && ScreenOf(c).y > 400) traveller = c;
    ASSERT_NE(traveller, nullptr);
    RoomSticker* moved = nullptr;
    for (RoomSticker* c : playroom->Stickers())
        if (c != traveller && ScreenOf(c).x > 100 && ScreenOf(c).x < 980 && ScreenOf(c).y < 700) moved = c;
    ASSERT_NE(moved, nullptr);
    Carry(ScreenOf(moved), ScreenOf(moved) + Vector2{0, -60});
    ASSERT_FALSE(atStart(moved));
    ThroughTheDoor(traveller, playroom);
    ASSERT_TRUE(garden->Holds(traveller));

    game.PassGuards();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game.h.Tap(ScreenOf(game.h.Find("GardenTidyButton")));
        game.h.Step(30);
        EXPECT_TRUE(garden->Stickers().empty());
        EXPECT_TRUE(playroom->Holds(traveller));
        EXPECT_TRUE(atStart(traveller));
        EXPECT_EQ(traveller->GetISystem(), playroom->System());
        EXPECT_FALSE(atStart(moved)) << "the playroom is not the garden's to tidy";
        EXPECT_TRUE(cat->inPalette);
        // Played with again before the next round.
        if (round == 0) {
            game.h.Tap(ScreenOf(garden->door->gameObject));
            game.h.StepSeconds(1);
            ToTheDoor();
            ThroughTheDoor(traveller, playroom);
            ASSERT_TRUE(garden->Holds(traveller));
        }
    }
    game.h.Tap(ScreenOf(garden->door->gameObject));
    game.h.StepSeconds(1);
    ASSERT_EQ(StickerPlayroom::Current(), playroom);
    game.h.Tap(
        game.h.Find("RoomTidyButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center());
    game.h.Step(30);
    EXPECT_FALSE(cat->inPalette);
    EXPECT_TRUE(palette->Stickers().empty());
    for (RoomSticker* s : playroom->Stickers()) EXPECT_TRUE(atStart(s)) << s->word;
    EXPECT_EQ(playroom->Stickers().size(), 10u);
}

// ---- kept across runs

namespace {

// A run of the game on a data folder, for the tests that start it more than once.
struct GameRun : Rooms {
    explicit GameRun(engine::HarnessOptions o) : Rooms(std::move(o)) {}
    void TestBody() override {}
};

struct Where {
    std::string room, on;
    Vector3 local;
    bool inPalette = false;
};

std::map<std::string, Where> whereAll(StickerPalette* palette) {
    std::map<std::string, Where> out;
    for (StickerPlayroom* r : StickerPlayroom::All())
        for (RoomSticker* s : r->Stickers())
            out[s->word] = {r->roomName, s->transform->Parent()->gameObject->name,
                            s->transform->localPosition};
    for (RoomSticker* s : palette->Stickers()) out[s->word] = {"", "", {}, true};
    return out;
}

}  // namespace

// Where each sticker stands, in which room, and which wait in the strip (in order) are there in the next
// run.
TEST(StickerRoomsKept, RoomsAndStripSurviveARestart) {
    DataFolder folder;
    std::map<std::string, Where> played;
    Names strip;
    {
        GameRun run(folder.Options());
        run.Open();
        run.ToggleStrip();
        const float stripY = run.ScreenOf(run.palette->gameObject).y;
        run.Carry(run.ScreenOf(run.Sticker("cat")), {540, stripY});
        run.Carry(run.ScreenOf(run.Sticker("dog")), {330, stripY});
        run.ToggleStrip();
        run.ToTheDoor();
        RoomSticker* traveller = nullptr;
        for (RoomSticker* c : run.playroom->Stickers())
            if (run.ScreenOf(c).x > 150 && run.ScreenOf(c).x < 700 && run.ScreenOf(c).y > 400) traveller = c;
        ASSERT_NE(traveller, nullptr);
        run.ThroughTheDoor(traveller, run.playroom);
        run.game.h.StepSeconds(2);
        played = whereAll(run.palette);
        strip = wordsOf(run.palette->Stickers());
        ASSERT_THAT(strip, ElementsAre("dog", "cat"));
        ASSERT_EQ(played[traveller->word].room, "garden");
    }
    GameRun run(folder.Options());
    run.Open(10, false);
    EXPECT_FALSE(run.game.h.Log().ContainsError("arrangement"));
    EXPECT_EQ(wordsOf(run.palette->Stickers()), strip);
    const auto now = whereAll(run.palette);
    ASSERT_EQ(now.size(), played.size());
    for (const auto& [word, w] : played) {
        SCOPED_TRACE(word);
        EXPECT_EQ(now.at(word).room, w.room);
        EXPECT_EQ(now.at(word).on, w.on);
        EXPECT_EQ(now.at(word).inPalette, w.inPalette);
        EXPECT_LT((now.at(word).local - w.local).Magnitude(), 1e-4f);
    }
}

// A place the record puts far outside the room (a hand-edited or damaged record) is brought inside it.
TEST(StickerRoomsKept, AStoredPlaceOutsideTheRoomIsBroughtInside) {
    const Names words = road_test::FirstStickerWords(10);
    for (const char* at : {R"("x":100000,"y":-5000)", R"("x":-100000,"y":5000)"}) {
        SCOPED_TRACE(at);
        DataFolder folder;
        GameRun run(folder.Options());
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : words) ASSERT_TRUE(book.Earn(w));
        engine::PlayerPrefs::SetString(StickerRoomArrangement::KEY,
                                       std::string(R"({"count":10,"stickers":{"cat":{"on":"",)") + at + R"(,"z":-2}}})");
        run.Open(10, false);
        RoomSticker* cat = run.Sticker("cat");
        ASSERT_NE(cat, nullptr);
        ASSERT_TRUE(run.playroom->Holds(cat));
        const Vector3 p = cat->transform->Position();
        const engine::Rect& room = run.playroom->bounds;
        EXPECT_GE(p.x, room.xMin());
        EXPECT_LE(p.x, room.xMax());
        EXPECT_GE(p.y, room.yMin());
        EXPECT_LE(p.y, room.yMax());
    }
}

// A record of an earlier version (no rooms, no strip) still loads, into the playroom; one made for fewer
// stickers keeps its places and puts the stickers earned since into the strip.
TEST(StickerRoomsKept, OlderAndSmallerRecordsLoad) {
    const Names words = road_test::FirstStickerWords(10);
    struct Case {
        const char* name;
        std::string record;
        Names strip;
    } cases[] = {
        {"an earlier version's", R"({"count":10,"stickers":{"cat":{"on":"","x":1.5,"y":-3.5,"z":-2}}})", {}},
        {"made for nine", R"({"count":9,"stickers":{"cat":{"on":"","x":1.5,"y":-3.5,"z":-2}}})",
         Names(words.begin() + 1, words.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        GameRun run(folder.Options());
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : words) ASSERT_TRUE(book.Earn(w));
        engine::PlayerPrefs::SetString(StickerRoomArrangement::KEY, c.record);
        run.Open(10, false);
        EXPECT_FALSE(run.game.h.Log().ContainsError("arrangement"));
        RoomSticker* cat = run.Sticker("cat");
        ASSERT_NE(cat, nullptr);
        EXPECT_TRUE(run.playroom->Holds(cat));
        EXPECT_NEAR(cat->transform->localPosition.x, 1.5f, 1e-4);
        EXPECT_NEAR(cat->transform->localPosition.y, -3.5f, 1e-4);
        EXPECT_EQ(wordsOf(run.palette->Stickers()), c.strip);
    }
}

// A strip with no sticker says so, with the mascot, in the middle of the view; with one it is gone.
TEST_F(Rooms, AnEmptyStripSaysAllTheStickersAreOut) {
    Open();
    ToggleStrip();
    ASSERT_TRUE(palette->Stickers().empty());
    engine::GameObject* empty = game.h.Find("PaletteEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->ActiveInHierarchy());
    EXPECT_EQ(game.h.FindComponent<engine::Text>("PaletteEmptyText")->text, "All your stickers are out!");
    const engine::Rect line = game.h.Find("PaletteEmptyText")->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GE(line.x, 0);
    EXPECT_LE(line.xMax(), 1080);
    EXPECT_NEAR(line.center().y, ScreenOf(palette->gameObject).y, 2);
    const float stripY = ScreenOf(palette->gameObject).y;
    Carry(ScreenOf(Sticker("cat")), {540, stripY});
    ASSERT_FALSE(palette->Stickers().empty());
    EXPECT_FALSE(empty->ActiveInHierarchy());
}

// For five seconds after "Tidy up" the button offers "Undo", which puts every sticker back as it was; after
// them it is "Tidy up" again.
TEST_F(Rooms, TidyUpCanBeUndoneForFiveSeconds) {
    Open();
    ToggleStrip();
    RoomSticker* cat = Sticker("cat");
    Carry(ScreenOf(cat), {540, ScreenOf(palette->gameObject).y});
    ASSERT_TRUE(cat->inPalette);
    ToggleStrip();
    RoomSticker* dog = Sticker("dog");
    Carry(ScreenOf(dog), ScreenOf(dog) + Vector2{80, 0});
    game.h.StepSeconds(1);
    const Vector3 dogPlayed = dog->transform->Position();
    auto* label = game.h.FindComponent<engine::Text>("RoomTidyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Tidy up");
    auto tapTidy = [&] {
        game.h.Tap(game.h.Find("RoomTidyButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center());
        game.h.Step(30);
    };

    for (double wait : {1.0, 5.5}) {
        SCOPED_TRACE(wait);
        tapTidy();
        EXPECT_FALSE(cat->inPalette);
        EXPECT_GT((dog->transform->Position() - dogPlayed).Magnitude(), 0.1f);
        EXPECT_EQ(label->text, "Undo");
        game.h.StepSeconds(wait);
        if (wait > TidyUpButton::UNDO_SECONDS) {
            EXPECT_EQ(label->text, "Tidy up") << "the undo is over";
            tapTidy();
            EXPECT_FALSE(cat->inPalette) << "a tap tidies again";
            break;
        }
        tapTidy();
        EXPECT_TRUE(cat->inPalette) << "back in the strip";
        EXPECT_LT((dog->transform->Position() - dogPlayed).Magnitude(), 1e-3f) << "back where it was played";
        EXPECT_EQ(label->text, "Tidy up");
    }
}
