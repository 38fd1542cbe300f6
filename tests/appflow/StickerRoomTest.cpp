// The sticker room on the real road: opened from the home screen's sticker-book button through the
// navigation controller, back one step, in colour family 4; its empty state in each language, and the
// stickers earned on a board in an earlier run. The playroom with real fingers on the headless backend:
// stickers dragged and left where they are put, two at once, the room swiped, flung and springing back
// at its ends, the opening pan, the header over the room, and the play button that opens the mode choice a
// second after its tap. The layout of every count, and the self-playing driver in the room.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/WordBook.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "RoadTestSupport.h"
#include "StickerTestSupport.h"
#include "stickers/StickerBook.h"
#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "common/ImageScriptable.h"
#include "modes/wordsearch/WordSearchGenerator.h"
#include "modes/wordsearch/Autoplay.h"
#include "selfplay/RoadAutoplay.h"
#include "appflow/RoadKit.h"
#include "stickers/RoomSticker.h"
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

// Screen pixels per world unit of the room on the 1080 x 1920 test screen.
constexpr float kPixels = 1.f / kStickerRoomUnit;
// The lower edge of the header and the top of the banner's place, in world units (the view does not move
// up or down).
constexpr float kHeaderBottom = 750 * kStickerRoomUnit;
constexpr float kBannerTop = (-960 + road::kBannerSpace) * kStickerRoomUnit;
// An empty place low on the floor, left of the play button, in screen pixels.
constexpr Vector2 kFloor{200, 150};

std::string textOf(Game& game, const std::string& objectName) {
    auto* text = game.h.FindComponent<engine::Text>(objectName);
    return text ? text->text : std::string("(no " + objectName + ")");
}

float smallerSide(engine::GameObject* g) {
    const engine::Rect r = g->GetComponent<engine::RectTransform>()->GetWorldRect();
    return std::min(r.width, r.height);
}

// The words of the room's stickers, in the order they were laid out.
Names stickersShown() {
    Names names;
    if (StickerPlayroom* room = StickerPlayroom::Current())
        for (RoomSticker* s : room->Stickers()) names.push_back(s->gameObject->name);
    return names;
}

}  // namespace

TEST(StickerRoom, TheHomeButtonOpensItAndBackReturnsOneStep) {
    for (int firstPlay : {1, 0}) {
        SCOPED_TRACE("first_time_play " + std::to_string(firstPlay));
        Game game;
        game.Open("HomeScene");
        engine::PlayerPrefs::SetInt(GameManager::FIRST_PLAY, firstPlay);
        game.PassGuards();
        engine::GameObject* button = game.h.Find("StickerBookButton");
        ASSERT_NE(button, nullptr);
        EXPECT_GE(smallerSide(button), 140);

        game.Tap("StickerBookButton");
        EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
        EXPECT_TRUE(game.loader().Transition->ActiveSelf());
        for (auto& image : game.loader().images) EXPECT_EQ(image->color, game.loader().colors[4]);
        game.Settle();
        EXPECT_EQ(game.Active(), "StickerRoom");
        EXPECT_EQ(game.History(), (Names{"HomeScene", "StickerRoom"}));
        EXPECT_TRUE(game.gm().backButton->ActiveInHierarchy());

        game.PassGuards();
        game.Tap(game.gm().backButton.Get());
        game.Settle();
        EXPECT_EQ(game.Active(), "HomeScene");
        EXPECT_EQ(game.History(), Names{"HomeScene"});
        // A visit to the room is not the first game left: the first play still opens the small children's
        // game.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::FIRST_PLAY, 0), firstPlay);
    }
}

TEST(StickerRoom, OnAFreshStoreThePlayButtonStillLeadsToTheFirstGameAfterAVisit) {
    Game game;
    game.Open("HomeScene");
    game.PassGuards();
    game.TapAndSettle("StickerBookButton");
    ASSERT_EQ(game.Active(), "StickerRoom");
    game.PassGuards();
    game.BackAndSettle();
    ASSERT_EQ(game.Active(), "HomeScene");
    game.PassGuards();
    game.TapAndSettle("PlayButton");
    EXPECT_EQ(game.Active(), "Kids");
}

TEST(StickerRoom, TheEmptyRoomAsksForWordsInTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* button;
        const char* title;
        const char* empty;
        const char* play;
    };
    const Case cases[] = {
        {"English", "Stickers", "My stickers", "Find words to collect stickers!", "Play"},
        {"French", "Autocollants", "Mes autocollants",
         "Trouve des mots pour collectionner des autocollants !", "Jouer"},
        {"Spanish", "Pegatinas", "Mis pegatinas", "¡Encuentra palabras para coleccionar pegatinas!", "Jugar"},
        {"German", "Stickers", "My stickers", "Find words to collect stickers!", "Play"},  // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Game game;
        BrelkPlugin::Localization::SystemLanguage::SetOverride(c.language);
        game.Open("HomeScene");
        EXPECT_EQ(textOf(game, "StickerBookLabel"), c.button);
        game.Open("StickerRoom");
        EXPECT_EQ(textOf(game, "Title"), c.title);
        EXPECT_EQ(textOf(game, "EmptyText"), c.empty);
        EXPECT_EQ(textOf(game, "RoomPlayLabel"), c.play);
        ASSERT_NE(game.h.Find("Mascot"), nullptr);
        EXPECT_EQ(game.h.FindComponent<engine::Image>("Mascot")->sprite, "Icons/mascot");
        EXPECT_TRUE(stickersShown().empty());
    }
}

// With nothing to play with, the room is one screen that a finger does not move, and the play button
// leads to the games.
TEST(StickerRoom, TheEmptyRoomStaysStillAndItsPlayButtonLeadsToTheGames) {
    Game game;
    game.Open("HomeScene");
    game.PassGuards();
    game.TapAndSettle("StickerBookButton");
    ASSERT_EQ(game.Active(), "StickerRoom");
    StickerPlayroom* room = StickerPlayroom::Current();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->OpeningPanDone()) << "no pan in an empty room";
    EXPECT_NEAR(engine::Camera::Main()->transform->Position().x, 0, 1e-4);

    game.h.Press({800, 150});
    game.h.Drag({200, 150}, 0, 10);
    game.h.Release(0);
    game.h.Step(60);
    EXPECT_NEAR(engine::Camera::Main()->transform->Position().x, 0, 1e-4);

    game.PassGuards();
    EXPECT_GE(smallerSide(game.h.Find("RoomPlayButton")) * kPixels, 140);
    game.Tap("RoomPlayButton");
    game.h.StepSeconds(1.2);
    game.Settle();
    EXPECT_EQ(game.Active(), "categorySelectionCanvas");
}

TEST(StickerRoom, ShowsTheStickersInTheOrderEarned) {
    Game game;
    StickerBook book = StickerBook::OfGame();
    for (const char* w : {"SUN", "cat", "Apple"}) ASSERT_TRUE(book.Earn(w));
    game.Open("StickerRoom");
    EXPECT_EQ(game.h.Find("EmptyText"), nullptr);
    EXPECT_EQ(stickersShown(), (Names{"Sticker_sun", "Sticker_cat", "Sticker_apple"}));
    auto* picture =
        game.h.Find("Sticker_cat")->transform->Find("Picture")->gameObject->GetComponent<engine::Image>();
    EXPECT_EQ(picture->sprite, "Pictures/cat");
    // One sticker on the floor of each screen, in the order earned.
    const auto stickers = StickerPlayroom::Current()->Stickers();
    for (size_t i = 0; i < stickers.size(); ++i) {
        const float x = stickers[i]->transform->Position().x / kStickerRoomUnit;
        EXPECT_NEAR(x, StickerRoomLayout::ScreenCentre(static_cast<int>(i)), 1) << stickers[i]->word;
    }
}

TEST(StickerRoom, ADamagedBookOpensTheEmptyRoom) {
    Game game;
    engine::PlayerPrefs::SetString(StickerBook::STICKERS, "{not a list");
    game.Open("StickerRoom");
    EXPECT_TRUE(game.h.Log().ContainsError("StickerBook: the stored stickers can't be read"));
    EXPECT_EQ(textOf(game, "EmptyText"), "Find words to collect stickers!");
}

// A word found on a board in one run is in the room in the next.
TEST(StickerRoom, StickersFoundOnABoardAreThereInTheNextRun) {
    DataFolder folder;
    std::string found;
    {
        Game game(folder.Options());
        game.Open("BigKids");
        game.h.StepSeconds(1.2);
        WordSearchGenerator* generator = WordSearchGenerator::Instance();
        ASSERT_NE(generator, nullptr);
        const auto& placed = generator->Layout().placedWords.front();
        found = placed.word;
        auto centre = [](int cell) {
            return WordSearchGenerator::blockArr.at(static_cast<size_t>(cell))->transform->Position();
        };
        game.h.PressWorld(centre(placed.startCell));
        game.h.DragWorld(centre(placed.endCell()), 0, 6);
        game.h.ReleaseWorld(centre(placed.endCell()));
        ASSERT_EQ(std::count(generator->questionArray.begin(), generator->questionArray.end(), found), 0);
    }
    Game game(folder.Options());
    game.Open("StickerRoom");
    EXPECT_EQ(stickersShown(), Names{"Sticker_" + ImageScriptable::ToLower(found)});
}

// ---- the playroom with fingers

class Playroom : public ::testing::Test {
protected:
    // Opens the room (directly) with the first count words of the word list as stickers, and waits until
    // its opening pan has brought the view to the room's start.
    void OpenWith(int count) {
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(count)) ASSERT_TRUE(book.Earn(w));
        game.Open("StickerRoom");
        room = StickerPlayroom::Current();
        ASSERT_NE(room, nullptr);
        scroller = room->Scroller();
        ASSERT_NE(scroller, nullptr);
        ASSERT_TRUE(game.h.StepUntil([&] { return room->OpeningPanDone() && std::abs(CameraX()) < 1e-3f; }));
        moved.clear();
        room->onStickerMoved.AddListener([this](const std::string& w) { moved.push_back(w); });
    }
    static float CameraX() { return engine::Camera::Main()->transform->Position().x; }
    RoomSticker* Sticker(const std::string& word) const {
        engine::GameObject* g = game.h.Find("Sticker_" + word);
        return g ? g->GetComponent<RoomSticker>() : nullptr;
    }
    Vector2 ScreenOf(RoomSticker* s) const { return game.h.WorldToScreen(s->transform->Position()); }
    // Presses a sticker, moves the finger by a screen offset in steps, holds it there for a moment and lets
    // go; then lets the sticker settle. grab: where it is pressed, from its centre.
    void DragSticker(RoomSticker* s, Vector2 by, int pointerId = 0, Vector2 grab = {}) {
        const Vector2 from = ScreenOf(s) + grab;
        game.h.Press(from, pointerId);
        game.h.Drag(from + by, pointerId, 10);
        game.h.Step(40);
        game.h.Release(pointerId);
        game.h.Step(30);
    }

    Game game;
    StickerPlayroom* room = nullptr;
    IOScrollingObject* scroller = nullptr;
    Names moved;
};

TEST_F(Playroom, ADraggedStickerGoesWhereTheFingerTookItAndStaysThere) {
    OpenWith(10);
    RoomSticker* cat = Sticker("cat");
    RoomSticker* dog = Sticker("dog");
    ASSERT_NE(cat, nullptr);
    const Vector3 start = cat->transform->Position();
    const Vector3 dogAt = dog->transform->Position();
    game.h.ClearSounds();

    // Along the floor and a little lower on it (up the wall it would fall back down).
    const Vector2 by{300, -60};
    game.h.Press(ScreenOf(cat));
    EXPECT_TRUE(cat->IsHeld());
    game.h.Drag(ScreenOf(cat) + by, 0, 10);
    game.h.Step(40);
    EXPECT_GT(cat->transform->localScale.x, 1.05f) << "lifted while held";
    game.h.Release(0);
    game.h.Step(30);

    const Vector3 end = cat->transform->Position();
    EXPECT_NEAR(end.x - start.x, by.x / kPixels, 0.02f);
    EXPECT_NEAR(end.y - start.y, by.y / kPixels, 0.02f);
    EXPECT_FLOAT_EQ(cat->transform->localScale.x, 1) << "put down at its own size";
    EXPECT_THAT(moved, ElementsAre("cat"));
    EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPiecePick"), 1);
    EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPieceDrop"), 1);
    EXPECT_EQ(dog->transform->Position().x, dogAt.x) << "the others stay where they lie";

    game.h.StepSeconds(3);
    EXPECT_EQ(cat->transform->Position().x, end.x);
    EXPECT_EQ(cat->transform->Position().y, end.y);
}

// A sticker put down on another lies over it: drawn above it and the first to take the next finger.
TEST_F(Playroom, TheStickerPutDownLastLiesOnTop) {
    OpenWith(10);
    RoomSticker* cat = Sticker("cat");
    RoomSticker* dog = Sticker("dog");
    DragSticker(cat, ScreenOf(dog) - ScreenOf(cat));
    ASSERT_NEAR(cat->transform->Position().x, dog->transform->Position().x, 0.02f);

    const auto& siblings = room->transform->Children();
    auto index = [&](engine::GameObject* g) {
        return std::find(siblings.begin(), siblings.end(), g->transform) - siblings.begin();
    };
    EXPECT_GT(index(cat->gameObject), index(dog->gameObject));
    EXPECT_GT(index(room->controls.Get()), index(cat->gameObject))
        << "the play button stays over the stickers";
    EXPECT_LT(cat->transform->Position().z, dog->transform->Position().z);

    game.h.Press(ScreenOf(dog));
    EXPECT_TRUE(cat->IsHeld());
    EXPECT_FALSE(dog->IsHeld());
    game.h.Release(0);
}

// On the floor a sticker lower on the screen stands in front: nearer, drawn over the other and the first
// to take a finger where they overlap, whichever was put down last.
TEST_F(Playroom, OnTheFloorTheLowerStickerStandsInFront) {
    OpenWith(10);
    RoomSticker* cat = Sticker("cat");
    RoomSticker* dog = Sticker("dog");
    const auto& siblings = room->transform->Children();
    auto index = [&](RoomSticker* s) {
        return std::find(siblings.begin(), siblings.end(), s->transform) - siblings.begin();
    };
    DragSticker(cat, ScreenOf(dog) - ScreenOf(cat) + Vector2{40, -60});
    EXPECT_LT(cat->transform->Position().z, dog->transform->Position().z) << "the cat, lower, in front";
    EXPECT_GT(index(cat), index(dog));
    // The dog put down lower still, overlapping the cat from below: now it stands in front.
    // Pressed where the cat does not cover it.
    DragSticker(dog, ScreenOf(cat) - ScreenOf(dog) + Vector2{-40, -60}, 0, {-100, 100});
    ASSERT_FALSE(cat->IsMoving());
    EXPECT_LT(dog->transform->Position().z, cat->transform->Position().z);
    EXPECT_GT(index(dog), index(cat));
    const Vector2 overlap = (ScreenOf(cat) + ScreenOf(dog)) * 0.5f;
    game.h.Press(overlap);
    EXPECT_TRUE(dog->IsHeld());
    EXPECT_FALSE(cat->IsHeld());
    game.h.Release(0);
}

// Let go in mid-air, a sticker falls to the shelf below it and settles on its top with a bounce, or
// falls to the floor when no shelf is below it; put down on a shelf, it stays on it.
TEST_F(Playroom, LetGoInMidAirAStickerFallsToTheShelfBelowOrTheFloor) {
    OpenWith(10);
    const StickerRoomLayout layout = StickerRoomLayout::For(10);
    ASSERT_EQ(layout.shelves.size(), 1u);
    const float shelfTop = layout.shelves[0];  // design units = screen pixels from the centre
    const float floorLine = StickerRoomLayout::kFloorLine;
    struct Case {
        const char* name;
        float bottom;  // where the finger leaves the sticker's bottom (design units)
        bool onShelf;
        float sideways = 0;  // screen pixels
    } cases[] = {{"high above the shelf", shelfTop + 400, true, 250},
                 {"just above the shelf", shelfTop + 20, true},
                 {"below the shelf", floorLine + 300, false},
                 {"low on the floor", floorLine - 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomSticker* cat = Sticker("cat");
        const float bottom = cat->Bottom() * kPixels;
        game.h.ClearSounds();
        DragSticker(cat, {c.sideways, c.bottom - bottom});
        game.h.Step(60);
        ASSERT_FALSE(cat->IsMoving());
        const float endBottom = cat->Bottom() * kPixels;
        if (c.onShelf) {
            EXPECT_NEAR(endBottom, shelfTop, 1);
            EXPECT_EQ(cat->transform->Parent()->gameObject->name, "Shelf1_1");
        } else if (c.bottom > floorLine) {
            EXPECT_LE(endBottom, floorLine + 1e-3f) << "on the floor";
            EXPECT_GE(endBottom, floorLine - 0.5f * kPixels - 1e-3f) << "at the wall's foot";
            EXPECT_EQ(cat->transform->Parent(), room->transform);
        } else {
            EXPECT_NEAR(endBottom, c.bottom, 1) << "the floor keeps it where it was left";
            EXPECT_EQ(cat->transform->Parent(), room->transform);
        }
    }
    EXPECT_THAT(moved, ElementsAre("cat", "cat", "cat", "cat"));
}

// On a shelf, the sticker put down last stands in front of the one already there.
TEST_F(Playroom, OnAShelfTheStickerPutDownLastStandsInFront) {
    OpenWith(10);
    RoomSticker* cat = Sticker("cat");
    RoomSticker* cow = Sticker("cow");  // on the first screen's shelf, above the cat
    const Vector2 onto = ScreenOf(cow) + Vector2{60, 40};
    DragSticker(cat, onto - ScreenOf(cat));
    ASSERT_TRUE(game.h.StepUntil([&] { return !cat->IsMoving(); }));
    EXPECT_EQ(cat->transform->Parent()->gameObject->name, "Shelf1_1");
    EXPECT_NEAR(cat->Bottom(), cow->Bottom(), 1e-3) << "both stand on the shelf";
    EXPECT_LT(cat->transform->Position().z, cow->transform->Position().z);
    ASSERT_EQ(cow->transform->Parent(), cat->transform->Parent());
    EXPECT_GT(cat->transform->GetSiblingIndex(), cow->transform->GetSiblingIndex()) << "drawn over the cow";
    game.h.Press((ScreenOf(cat) + ScreenOf(cow)) * 0.5f);
    EXPECT_TRUE(cat->IsHeld());
    EXPECT_FALSE(cow->IsHeld());
    game.h.Release(0);
}

// "Tidy up" returns every sticker to where the room started, stopping a fall under way; and again after
// more play.
TEST_F(Playroom, TidyUpReturnsEveryStickerToItsStartingPlace) {
    OpenWith(10);
    game.PassGuards();
    struct Place {
        engine::Transform* parent;
        Vector3 at;
    };
    std::map<std::string, Place> start;
    for (RoomSticker* s : room->Stickers())
        start[s->word] = {s->transform->Parent(), s->transform->Position()};
    const Vector2 tidy =
        game.h.Find("RoomTidyButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    auto expectTidy = [&] {
        for (RoomSticker* s : room->Stickers()) {
            SCOPED_TRACE(s->word);
            EXPECT_EQ(s->transform->Parent(), start[s->word].parent);
            EXPECT_LT((s->transform->Position() - start[s->word].at).Magnitude(), 1e-4f);
        }
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RoomSticker* cat = Sticker("cat");
        DragSticker(cat, {250, 900});  // up the wall, over the shelf: it falls onto it
        DragSticker(Sticker("dog"), {-150, -80});
        DragSticker(Sticker("cow"), {0, -400});  // off the shelf: it falls to the floor
        ASSERT_NE(cat->transform->Parent(), start["cat"].parent);
        game.h.ClearSounds();
        game.h.Tap(tidy);
        EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
        EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPiecePick"), 0) << "the button takes the tap";
        game.h.Step(90);
        expectTidy();
        EXPECT_EQ(game.Active(), "StickerRoom");
    }
}

// The play button is drawn over the stickers and takes the press over one that lies under it.
TEST_F(Playroom, AStickerUnderThePlayButtonLeavesItItsTaps) {
    OpenWith(10);
    game.PassGuards();
    RoomSticker* cat = Sticker("cat");
    const Vector2 play =
        game.h.Find("RoomPlayButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    DragSticker(cat, play - ScreenOf(cat));
    ASSERT_LT((ScreenOf(cat) - play).Magnitude(), 60) << "the cat lies under the button";
    game.h.ClearSounds();
    game.h.Tap(play);
    EXPECT_FALSE(cat->IsHeld());
    EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
    EXPECT_EQ(game.h.SoundCount("Sounds/jigsawPiecePick"), 0);
}

TEST_F(Playroom, TwoFingersMoveTwoStickersAtOnce) {
    OpenWith(10);
    RoomSticker* cat = Sticker("cat");
    RoomSticker* pig = Sticker("pig");
    const Vector3 catAt = cat->transform->Position(), pigAt = pig->transform->Position();
    const Vector2 a = ScreenOf(cat), b = ScreenOf(pig);
    // Each along what it stands on (the floor, a shelf): let go in mid-air they would fall.
    const Vector2 byA{250, -60}, byB{-300, 0};
    game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerDown, 0, a));
    game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerDown, 1, b));
    game.h.Step();
    ASSERT_TRUE(cat->IsHeld());
    ASSERT_TRUE(pig->IsHeld());
    for (int k = 1; k <= 10; ++k) {
        const float t = static_cast<float>(k) / 10;
        game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerMove, 0, a + byA * t));
        game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerMove, 1, b + byB * t));
        game.h.Step();
    }
    game.h.Step(40);
    game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerUp, 0, a + byA));
    game.h.Backend().Queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerUp, 1, b + byB));
    game.h.Step(30);

    EXPECT_NEAR(cat->transform->Position().x - catAt.x, byA.x / kPixels, 0.02f);
    EXPECT_NEAR(cat->transform->Position().y - catAt.y, byA.y / kPixels, 0.02f);
    EXPECT_NEAR(pig->transform->Position().x - pigAt.x, byB.x / kPixels, 0.02f);
    EXPECT_NEAR(pig->transform->Position().y - pigAt.y, byB.y / kPixels, 0.02f);
    EXPECT_THAT(moved, ::testing::UnorderedElementsAre("cat", "pig"));
    EXPECT_NEAR(CameraX(), 0, 1e-3) << "fingers on stickers do not scroll the room";
}

// Wherever the finger goes, the sticker stays in the room and under the header.
TEST_F(Playroom, AStickerStaysInsideTheRoomAndUnderTheHeader) {
    OpenWith(10);
    struct Case {
        const char* name;
        Vector2 finger;  // the screen point the finger is taken to
        Vector2 grab{};  // where the sticker is pressed, from its centre
    };
    // Left at the screen's bottom, the cat lies partly under the strip's button at the lower left: the
    // next finger takes it by its upper right.
    const Case cases[] = {{"into the header", {540, 1900}},
                          {"to the screen's bottom", {200, 2}},
                          {"past the room's start", {3, 900}, {90, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomSticker* cat = Sticker("cat");
        const float half = cat->MainCollider()->size.x / 2;
        DragSticker(cat, c.finger - ScreenOf(cat), 0, c.grab);
        const Vector3 at = cat->transform->Position();
        EXPECT_LE(at.y + half, kHeaderBottom + 1e-4f);
        EXPECT_GE(at.y - half, kBannerTop - 1e-4f);
        EXPECT_GE(at.x - half, StickerRoomLayout::RoomLeft() * kStickerRoomUnit - 1e-4f);
    }
    EXPECT_NEAR(Sticker("cat")->transform->Position().x - Sticker("cat")->MainCollider()->size.x / 2,
                StickerRoomLayout::RoomLeft() * kStickerRoomUnit, 1e-3)
        << "taken past the start, it stops at the wall";
}

TEST_F(Playroom, ATapSaysTheWordAndLeavesTheStickerWhereItIs) {
    OpenWith(10);
    RoomSticker* cow = Sticker("cow");
    const Vector3 at = cow->transform->Position();
    game.h.ClearSounds();
    game.h.Tap(ScreenOf(cow));
    EXPECT_EQ(game.h.SoundCount("Words/cow"), 1);
    EXPECT_EQ(cow->artwork->CurrentTrigger(), "tapped");
    game.h.Step(60);
    EXPECT_EQ(cow->transform->Position().x, at.x);
    EXPECT_EQ(cow->transform->Position().y, at.y);
    EXPECT_TRUE(moved.empty());
}

// The same sticker is said in the language of the words: the book is the same in every language.
TEST_F(Playroom, ATapSaysTheWordInTheLanguageOfTheWords) {
    WordBook::Choose(WordLanguage::French);
    OpenWith(10);
    RoomSticker* cow = Sticker("cow");
    game.h.ClearSounds();
    game.h.Tap(ScreenOf(cow));
    EXPECT_EQ(game.h.SoundCount("Words/fr/cow"), 1);
    EXPECT_EQ(game.h.SoundCount("Words/cow"), 0);
}

// A press held still long past the tap limit is no tap: the word is not said, and the sticker is put down
// where the finger left it, at its own size, as any press that is no tap.
TEST_F(Playroom, AStillPressHeldPastTheTapLimitIsNoTap) {
    OpenWith(10);
    RoomSticker* cow = Sticker("cow");
    for (int held : {RoomSticker::TAP_FRAMES + 2, 100 * RoomSticker::TAP_FRAMES}) {
        SCOPED_TRACE(held);
        const Vector3 at = cow->transform->Position();
        game.h.ClearSounds();
        game.h.Press(ScreenOf(cow));
        game.h.Step(held);
        game.h.Release(0);
        EXPECT_FLOAT_EQ(cow->transform->localScale.x, 1) << "put down at its own size";
        game.h.Step(60);
        EXPECT_EQ(game.h.SoundCount("Words/cow"), 0);
        EXPECT_NE(cow->artwork->CurrentTrigger(), "tapped");
        EXPECT_NEAR(cow->transform->Position().x, at.x, 1e-3);
        EXPECT_NEAR(cow->transform->Position().y, at.y, 1e-3) << "where the finger left it";
    }
}

TEST_F(Playroom, ASwipeScrollsTheRoomAndFlingsItOn) {
    OpenWith(10);
    // 300 pixels to the left in steps of 30: the room follows the finger, the grabbed point under it.
    game.h.Press({800, 150});
    game.h.Drag({500, 150}, 0, 10);
    EXPECT_NEAR(CameraX(), 300 / kPixels, 1e-3);
    game.h.Release(0);
    // The fling: five times the last step, reached a tenth of the way a frame.
    const float target = 300 / kPixels + 5 * 30 / kPixels;
    EXPECT_NEAR(scroller->TargetPosition().x, target, 1e-3);
    const float afterRelease = CameraX();
    game.h.Step();
    EXPECT_GT(CameraX(), afterRelease) << "the room flings on after the finger lifts";
    game.h.Step(120);
    EXPECT_NEAR(CameraX(), target, 1e-3);
    EXPECT_TRUE(moved.empty()) << "a swipe on the floor moves no sticker";
}

TEST_F(Playroom, PulledPastAnEndTheRoomSpringsBack) {
    OpenWith(10);
    const float overscroll = scroller->LeftLimitSoft() - scroller->LeftLimit();
    ASSERT_GT(overscroll, 0.3f);
    // At the start: the finger goes right, the view would go left of the room.
    game.h.Press({200, 150});
    game.h.Drag({800, 150}, 0, 10);
    EXPECT_NEAR(CameraX(), -overscroll, 1e-4) << "as far as the pull allows, no further";
    game.h.Release(0);
    game.h.Step();
    EXPECT_LT(CameraX(), 0) << "it springs back softly, not at once";
    game.h.Step(90);
    EXPECT_NEAR(CameraX(), 0, 1e-3);

    // At the far end, by flings: it never goes past the end's pull and comes to rest at the end.
    float farthest = 0;
    for (int k = 0; k < 5; ++k) {
        game.h.Press({1000, 150});
        for (int s = 1; s <= 8; ++s) {
            game.h.Drag({1000.f - 110.f * static_cast<float>(s), 150}, 0, 1);
            farthest = std::max(farthest, CameraX());
        }
        game.h.Release(0);
        for (int s = 0; s < 20; ++s) {
            game.h.Step();
            farthest = std::max(farthest, CameraX());
        }
    }
    game.h.Step(120);
    EXPECT_LE(farthest, scroller->RightLimit() + 1e-4);
    EXPECT_NEAR(CameraX(), scroller->RightLimitSoft(), 1e-3);
    EXPECT_NEAR(scroller->RightLimitSoft(), 2 * StickerRoomLayout::kScreenWidth * kStickerRoomUnit, 1e-4)
        << "three screens wide";
}

// A finger picking up a sticker while the room still flings stops the room under it.
TEST_F(Playroom, PickingUpAStickerStopsAFling) {
    OpenWith(10);
    game.h.Press({900, 150});
    game.h.Drag({400, 150}, 0, 5);
    game.h.Release(0);
    ASSERT_GT(scroller->TargetPosition().x - CameraX(), 1) << "flinging on";
    // The sticker nearest the middle of the screen.
    RoomSticker* nearest = nullptr;
    for (RoomSticker* s : room->Stickers())
        if (!nearest || std::abs(ScreenOf(s).x - 540) < std::abs(ScreenOf(nearest).x - 540)) nearest = s;
    game.h.Press(ScreenOf(nearest));
    ASSERT_TRUE(nearest->IsHeld());
    const float stopped = CameraX();
    game.h.Step(30);
    EXPECT_NEAR(CameraX(), stopped, 1e-3);
    game.h.Release(0);
}

// A sticker held at the screen's edge slides the room along and comes with it.
TEST_F(Playroom, HoldingAStickerAtTheEdgeScrollsTheRoom) {
    OpenWith(10);
    RoomSticker* dog = Sticker("dog");
    game.h.Press(ScreenOf(dog));
    game.h.Drag({1050, 700}, 0, 10);
    const float before = CameraX(), targetBefore = scroller->TargetPosition().x;
    game.h.Step(20);
    EXPECT_NEAR(scroller->TargetPosition().x - targetBefore, 20 * 0.15f, 1e-3)
        << "the framework's step a frame";
    EXPECT_GT(CameraX() - before, 2) << "the view follows, a tenth of the way a frame";
    game.h.Step(30);
    const Vector2 under = ScreenOf(dog);
    EXPECT_GT(under.x, 1080 * 0.8f) << "the sticker keeps to the finger while the room slides";
    game.h.Release(0);
    game.h.Step(30);
    EXPECT_THAT(moved, ElementsAre("dog"));
    EXPECT_GT(dog->transform->Position().x, 3);
}

TEST_F(Playroom, TheOpeningPanGoesFromTheFarEndBackToTheStart) {
    StickerBook book = StickerBook::OfGame();
    for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
    game.Open("HomeScene");
    game.PassGuards();
    game.Tap("StickerBookButton");
    ASSERT_TRUE(game.h.StepUntil([] { return StickerPlayroom::Current() != nullptr; }, 300));
    StickerPlayroom* r = StickerPlayroom::Current();
    engine::Camera* cam = r->System()->Camera();
    const float farEnd = 2 * StickerRoomLayout::kScreenWidth * kStickerRoomUnit;
    // Under the transition's cover it waits at the far end.
    ASSERT_TRUE(game.loader().Transition->ActiveSelf());
    game.h.Step(5);
    EXPECT_NEAR(cam->transform->Position().x, farEnd, 1e-3);
    EXPECT_FALSE(r->OpeningPanDone());
    ASSERT_TRUE(game.h.StepUntil([&] { return !game.loader().Transition->ActiveSelf(); }, 300));
    game.h.Step(2);
    EXPECT_TRUE(r->Scroller()->IsPanning());
    float previous = cam->transform->Position().x;
    bool backwards = false;
    while (!r->OpeningPanDone() && engine::Time::FrameCount() < 2000) {
        game.h.Step();
        backwards |= cam->transform->Position().x > previous + 1e-5f;
        previous = cam->transform->Position().x;
    }
    EXPECT_FALSE(backwards) << "one soft glide to the start";
    game.h.Step(60);
    EXPECT_NEAR(cam->transform->Position().x, 0, 1e-2);
}

TEST_F(Playroom, AFingerStopsTheOpeningPan) {
    StickerBook book = StickerBook::OfGame();
    for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
    game.Open("StickerRoom");
    StickerPlayroom* r = StickerPlayroom::Current();
    game.h.Step(30);
    ASSERT_TRUE(r->Scroller()->IsPanning());
    game.h.Press(kFloor);
    EXPECT_TRUE(r->OpeningPanDone());
    game.h.Release(0);
    const float x = CameraX();
    game.h.Step(60);
    EXPECT_GT(x, 1) << "stopped on its way";
    EXPECT_NEAR(CameraX(), x, 0.05f);
}

// The header is drawn over the room and keeps its presses: a stroke starting on it scrolls nothing.
TEST_F(Playroom, TheHeaderKeepsItsPressesFromTheRoom) {
    OpenWith(10);
    game.h.Press({540, 1800});
    game.h.Drag({240, 1800}, 0, 10);
    game.h.Release(0);
    game.h.Step(30);
    EXPECT_NEAR(CameraX(), 0, 1e-3);
}

TEST_F(Playroom, ThePlayButtonOpensTheModeChoiceASecondAfterItsTapWithTheSound) {
    StickerBook book = StickerBook::OfGame();
    for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
    game.Open("HomeScene");
    game.PassGuards();
    game.TapAndSettle("StickerBookButton");
    ASSERT_EQ(game.Active(), "StickerRoom");
    room = StickerPlayroom::Current();
    ASSERT_TRUE(game.h.StepUntil([&] { return room->OpeningPanDone(); }));
    game.PassGuards();
    game.h.ClearSounds();

    game.Tap("RoomPlayButton");
    EXPECT_EQ(game.h.SoundNames(), Names{"Sounds/LevelOrCategorySelect"});
    EXPECT_EQ(game.h.FindComponent<engine::Animator>("RoomPlayArt")->CurrentTrigger(), "tapped");
    const double tapped = engine::Time::TimeSinceStart();
    ASSERT_TRUE(game.h.StepUntil([&] { return game.loader().IsLoadRunning(); }, 120));
    EXPECT_NEAR(engine::Time::TimeSinceStart() - tapped, 1.0, 0.05);
    game.Settle();
    EXPECT_EQ(game.Active(), "categorySelectionCanvas");
    EXPECT_EQ(game.History(), (Names{"HomeScene", "StickerRoom", "categorySelectionCanvas"}));

    // Back from there is one step, to the room.
    game.PassGuards();
    game.BackAndSettle();
    EXPECT_EQ(game.Active(), "StickerRoom");
    EXPECT_EQ(game.History(), (Names{"HomeScene", "StickerRoom"}));
}

// A finger that moves on the play button scrolls the room, and that press opens nothing.
TEST_F(Playroom, AStrokeOverThePlayButtonScrollsAndOpensNothing) {
    OpenWith(10);
    game.PassGuards();
    const Vector2 play =
        game.h.Find("RoomPlayButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    game.h.ClearSounds();
    game.h.Press(play);
    game.h.Drag(play - Vector2{300, 0}, 0, 10);
    game.h.Release(0);
    game.h.StepSeconds(2);
    EXPECT_GT(CameraX(), 1);
    EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 0);
    EXPECT_FALSE(game.loader().IsLoadRunning());
    EXPECT_EQ(game.Active(), "StickerRoom");
    // The button rides with the view, and takes the next tap.
    EXPECT_NEAR(
        game.h.Find("RoomPlayButton")->GetComponent<engine::RectTransform>()->GetScreenRect().center().x,
        play.x, 0.5f);
    game.Tap("RoomPlayButton");
    EXPECT_EQ(game.h.SoundCount("Sounds/LevelOrCategorySelect"), 1);
}

// ---- the layout

TEST(StickerRoomLayout, EveryCountLiesOnTheWallsOfItsScreensUnderTheHeader) {
    using L = StickerRoomLayout;
    const int capacity = L::kScreens * L::kMaxColumns * L::kMaxRows;
    for (int count : {1, 2, 3, 4, 10, 27, 60, 100, 127, capacity, capacity + 30, 5 * capacity}) {
        SCOPED_TRACE(count);
        const L layout = L::For(count);
        ASSERT_EQ(static_cast<int>(layout.slots.size()), count);
        EXPECT_GE(layout.side, 140) << "a child's tap target";
        EXPECT_LE(layout.side, L::kMaxSide);
        const float half = layout.side / 2;
        std::vector<int> perScreen(L::kScreens);
        for (const auto& slot : layout.slots) {
            ++perScreen[static_cast<size_t>(slot.screen)];
            EXPECT_LE(slot.centre.y + half, 750) << "under the header";
            EXPECT_GE(slot.centre.x - half, L::ScreenCentre(slot.screen) - L::kWallWidth / 2 - 1e-3f);
            EXPECT_LE(slot.centre.x + half, L::ScreenCentre(slot.screen) + L::kWallWidth / 2 + 1e-3f);
            EXPECT_GE(slot.centre.y - half, L::kFloorLine - 1e-3f) << "on the floor or a shelf";
        }
        // Shared out over the screens, the first ones fuller.
        EXPECT_LE(perScreen[0] - perScreen[2], 1);
        EXPECT_GE(perScreen[0], perScreen[1]);
        EXPECT_GE(perScreen[1], perScreen[2]);
        if (count <= capacity) {
            for (size_t i = 0; i < layout.slots.size(); ++i)
                for (size_t j = i + 1; j < layout.slots.size(); ++j) {
                    const Vector2 d = layout.slots[i].centre - layout.slots[j].centre;
                    EXPECT_TRUE(std::abs(d.x) >= layout.side || std::abs(d.y) >= layout.side)
                        << "stickers " << i << " and " << j << " overlap";
                }
            // A sticker on a shelf stands under the next shelf up.
            for (const auto& slot : layout.slots)
                for (float shelf : layout.shelves)
                    if (shelf > slot.centre.y) {
                        EXPECT_LE(slot.centre.y + half, shelf - L::kShelf) << "shelf " << shelf;
                    }
        }
        const L again = L::For(count);
        for (size_t i = 0; i < layout.slots.size(); ++i)
            EXPECT_EQ(again.slots[i].centre, layout.slots[i].centre);
    }
    EXPECT_TRUE(L::For(0).slots.empty());
    EXPECT_EQ(L::For(4).side, L::kMaxSide) << "a few stickers at full size";
}

// The door on the last screen's floor and the tidy-up button's corner of every screen are clear of the
// stickers for every count whose screens have places enough besides (up to 120; a screen that needs every
// place of the largest grid gives up the corners).
TEST(StickerRoomLayout, TheDoorAndTheTidyUpButtonKeepClearOfTheStickers) {
    using L = StickerRoomLayout;
    for (int count = 1; count <= 120; ++count) {
        SCOPED_TRACE(count);
        const L layout = L::For(count);
        const float half = layout.side / 2;
        for (const auto& slot : layout.slots) {
            const Vector2 c{slot.centre.x - L::ScreenCentre(slot.screen), slot.centre.y};
            if (slot.screen == L::kScreens - 1 && c.y - half < L::kDoorTop) {
                ASSERT_LE(c.x + half, L::kDoorX - L::kDoorWidth / 2) << "under the door";
            }
            ASSERT_TRUE(c.x + half <= L::kTidyLeft || c.y + half <= L::kTidyBottom) << "under Tidy up";
        }
    }
}

// ---- the self-playing driver in the room

TEST(StickerRoomAutoplay, SwipesTheRoomMovesStickersAndTapsPlay) {
    for (int count : {10, 1, 0}) {
        SCOPED_TRACE(count);
        Game game;
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(count)) ASSERT_TRUE(book.Earn(w));
        game.Open("StickerRoom");
        Names lines;
        Autoplay* driver = Autoplay::Launch(0);
        driver->print = [&](const std::string& line) { lines.push_back(line); };
        float farthest = 0;
        game.h.StepUntil(
            [&] {
                if (engine::Camera* cam = engine::Camera::Main(); cam && game.Active() == "StickerRoom")
                    farthest = std::max(farthest, cam->transform->Position().x);
                return std::count(lines.begin(), lines.end(), "scene categorySelectionCanvas") > 0;
            },
            60 * 90);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "scene StickerRoom");
        EXPECT_EQ(lines.back(), "scene categorySelectionCanvas");
        Names movedWords;
        for (const auto& l : lines)
            if (l.rfind("moved ", 0) == 0) movedWords.push_back(l.substr(6));
        const Names words = road_test::FirstStickerWords(count);
        for (const auto& w : movedWords) EXPECT_THAT(words, ::testing::Contains(w));
        if (count == 0) {
            EXPECT_TRUE(movedWords.empty());
        } else {
            EXPECT_GT(farthest, 8) << "the room was swiped along";
            // Two one at a time and two together when there are enough in view; the only one otherwise.
            EXPECT_GE(movedWords.size(), count >= 4 ? 4u : 1u);
        }
        if (count >= 10) {
            // Up on a shelf, into the strip and out of it, through the door and back through the gate,
            // tidied up; in that order.
            auto at = [&](const std::string& prefix) {
                auto it = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
                return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
            };
            const char* steps[] = {"shelf ",      "palette in ", "palette out ",  "door ",
                                   "room garden", "gate ",       "room playroom", "tidied"};
            int previous = -1;
            for (const char* step : steps) {
                SCOPED_TRACE(step);
                const int here = at(step);
                EXPECT_GT(here, previous);
                previous = here;
            }
            EXPECT_EQ(lines[static_cast<size_t>(at("door "))].substr(5),
                      lines[static_cast<size_t>(at("gate "))].substr(5))
                << "the sticker taken to the garden is the one brought back";
        }
        EXPECT_THAT(lines, ::testing::Not(::testing::Contains("stuck StickerRoom")));
    }
}

// A walk on a store whose first play is behind it opens the room from the home screen once, and the
// room with nothing in it sends it on to the games.
TEST(StickerRoomAutoplay, TheRoadLooksIntoTheEmptyRoomOnceAndGoesOn) {
    Game game;
    engine::PlayerPrefs::SetInt(GameManager::FIRST_PLAY, 1);
    game.Open("HomeScene");
    Names lines;
    Autoplay* driver = Autoplay::Launch(0);
    driver->print = [&](const std::string& line) { lines.push_back(line); };
    ASSERT_NE(RoadAutoplay::Launch(driver), nullptr);
    game.h.StepUntil([&] { return std::count(lines.begin(), lines.end(), "scene KidsCategory") > 0; },
                     60 * 120);
    Names scenes;
    for (const auto& l : lines)
        if (l.rfind("scene ", 0) == 0) scenes.push_back(l.substr(6));
    // The credits come first, on the walk's first visit to the home screen.
    EXPECT_THAT(scenes, ElementsAre("HomeScene", "Credits", "HomeScene", "StickerRoom",
                                    "categorySelectionCanvas", "KidsCategory"));
}

// ---- the arrangement kept across runs

namespace {

// Opens the room of a run and waits for the opening pan to end at the room's start.
StickerPlayroom* openRoom(Game& game) {
    game.Open("StickerRoom");
    StickerPlayroom* room = StickerPlayroom::Current();
    if (!room) return nullptr;
    game.h.StepUntil([&] {
        return room->OpeningPanDone() && std::abs(engine::Camera::Main()->transform->Position().x) < 1e-3f;
    });
    return room;
}

// Every sticker's parent's name and world position.
std::map<std::string, std::pair<std::string, Vector3>> placesOf(StickerPlayroom* room) {
    std::map<std::string, std::pair<std::string, Vector3>> out;
    for (RoomSticker* s : room->Stickers())
        out[s->word] = {s->transform->Parent()->gameObject->name, s->transform->Position()};
    return out;
}

void expectSamePlaces(const std::map<std::string, std::pair<std::string, Vector3>>& a,
                      const std::map<std::string, std::pair<std::string, Vector3>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [word, place] : a) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(b.count(word));
        EXPECT_EQ(place.first, b.at(word).first);
        EXPECT_LT((place.second - b.at(word).second).Magnitude(), 1e-4f);
    }
}

void dragBy(Game& game, RoomSticker* s, Vector2 by) {
    const Vector2 from = game.h.WorldToScreen(s->transform->Position());
    game.h.Press(from);
    game.h.Drag(from + by, 0, 10);
    game.h.Step(40);
    game.h.Release(0);
    game.h.StepUntil([&] { return !s->IsMoving(); });
    game.h.Step(2);
}

}  // namespace

// A child's arrangement is there in the next run; tidied up, the next run starts tidy.
TEST(StickerRoomKept, WhereEveryStickerStandsSurvivesARestart) {
    DataFolder folder;
    std::map<std::string, std::pair<std::string, Vector3>> start, played;
    {
        Game game(folder.Options());
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
        StickerPlayroom* room = openRoom(game);
        ASSERT_NE(room, nullptr);
        start = placesOf(room);
        auto sticker = [&](const std::string& w) {
            return game.h.Find("Sticker_" + w)->GetComponent<RoomSticker>();
        };
        dragBy(game, sticker("cat"), {250, 900});   // onto the shelf
        dragBy(game, sticker("dog"), {-150, -80});  // along the floor
        dragBy(game, sticker("cow"), {0, -400});    // off the shelf, to the floor
        played = placesOf(room);
        ASSERT_EQ(played["cat"].first, "Shelf1_1");
    }
    {
        Game game(folder.Options());
        StickerPlayroom* room = openRoom(game);
        ASSERT_NE(room, nullptr);
        expectSamePlaces(placesOf(room), played);
        EXPECT_FALSE(game.h.Log().ContainsError("arrangement"));
        room->GetComponent<StickerRoomArrangement>()->TidyUp();
        game.h.Step(2);
        expectSamePlaces(placesOf(room), start);
    }
    {
        Game game(folder.Options());
        StickerPlayroom* room = openRoom(game);
        ASSERT_NE(room, nullptr);
        expectSamePlaces(placesOf(room), start);
    }
}

// A record that cannot be read is logged and replaced by the starting arrangement.
TEST(StickerRoomKept, ADamagedRecordGivesTheStartingArrangement) {
    const std::string good = R"("x":0,"y":0,"z":0)";
    const struct Case {
        const char* name;
        std::string record;
    } cases[] = {
        {"not JSON", "{\"count\":10,\"stick"},
        {"no stickers", R"({"count":10})"},
        {"a count that is no number", R"({"count":"ten","stickers":{}})"},
        {"a position that is no number",
         R"({"count":10,"stickers":{"cat":{"on":"","x":"left","y":0,"z":0}}})"},
        {"standing on what is no shelf",
         R"({"count":10,"stickers":{"cat":{"on":"Main Camera",)" + good + "}}}"},
        {"an entry that is no object", R"({"count":10,"stickers":{"cat":7}})"},
        {"a room that is no name", R"({"count":10,"stickers":{"cat":{"on":"","room":7,)" + good + "}}}"},
        {"a room that is not there",
         R"({"count":10,"stickers":{"cat":{"on":"","room":"attic",)" + good + "}}}"},
        {"a branch the garden does not have",
         R"({"count":10,"stickers":{"cat":{"on":"Shelf1_1","room":"garden",)" + good + "}}}"},
        {"a strip that is no list", R"({"count":10,"stickers":{},"palette":"cat"})"},
        {"a strip of what are no words", R"({"count":10,"stickers":{},"palette":[1]})"},
    };
    std::map<std::string, std::pair<std::string, Vector3>> start;
    {
        DataFolder folder;
        Game game(folder.Options());
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
        StickerPlayroom* room = openRoom(game);
        ASSERT_NE(room, nullptr);
        start = placesOf(room);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        Game game(folder.Options());
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(10)) ASSERT_TRUE(book.Earn(w));
        engine::PlayerPrefs::SetString(StickerRoomArrangement::KEY, c.record);
        StickerPlayroom* room = openRoom(game);
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(game.h.Log().ContainsError("StickerRoom: the stored arrangement can't be read"));
        expectSamePlaces(placesOf(room), start);
        const std::string replaced = engine::PlayerPrefs::GetString(StickerRoomArrangement::KEY);
        EXPECT_NE(replaced, c.record);
        EXPECT_TRUE(room->GetComponent<StickerRoomArrangement>()->Apply(replaced))
            << "replaced by a good one";
    }
}

// With the same seed the driver plays the room the same way: the same stickers, the same strip, the same
// traveller through the door.
TEST(StickerRoomAutoplay, TheSameSeedPlaysTheSameWay) {
    auto play = [] {
        Game game;
        engine::Random::InitState(5);
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(10)) EXPECT_TRUE(book.Earn(w));
        game.Open("StickerRoom");
        Names lines;
        Autoplay* driver = Autoplay::Launch(0);
        driver->print = [&](const std::string& line) { lines.push_back(line); };
        game.h.StepUntil(
            [&] { return std::count(lines.begin(), lines.end(), "scene categorySelectionCanvas") > 0; },
            60 * 90);
        return lines;
    };
    const Names first = play();
    EXPECT_THAT(first, ::testing::Contains("tidied"));
    EXPECT_EQ(play(), first);
}
