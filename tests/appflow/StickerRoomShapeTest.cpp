// The sticker room at every screen shape: it opens on a page boundary with no sticker cut by the view's
// edges, under the header, its controls a child's size; and a turn of the screen while the room is open
// lays it out again as it is, a held sticker still held and still the book's, the stored arrangement
// untouched, the page shown still shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "RoadTestSupport.h"
#include "StickerTestSupport.h"
#include "support/ShapeCheck.h"
#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"
#include "stickers/RoomSticker.h"
#include "stickers/StickerBook.h"
#include "stickers/StickerDoor.h"
#include "stickers/StickerPalette.h"
#include "stickers/StickerPlayroom.h"
#include "stickers/StickerRoomArrangement.h"
#include "stickers/StickerRoomLayout.h"
#include "stickers/StickerRoomScene.h"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using road_test::Game;
using Layout = StickerRoomLayout;

engine::HarnessOptions sized(Vector2Int screen) {
    engine::HarnessOptions o;
    o.screen = screen;
    return o;
}

// A room opened with count stickers, waited on until its opening pan is done and the view rests.
struct OpenRoom {
    OpenRoom(Vector2Int screen, int count) : game(sized(screen)) {
        StickerBook book = StickerBook::OfGame();
        for (const std::string& w : road_test::FirstStickerWords(count)) EXPECT_TRUE(book.Earn(w));
        game.Open("StickerRoom");
        room = StickerPlayroom::Named("playroom");
        if (!room) return;
        game.h.StepUntil([&] { return room->OpeningPanDone(); }, 900);
        game.h.StepSeconds(2);
    }
    InteractiveSystem* System() const { return room->System(); }
    // A slow swipe of one page width on the 1080-wide portrait screen, low on the floor, with no fling.
    void SwipeOnePage() {
        game.h.Press({1040, 150});
        game.h.Drag({-40, 150}, 0, 12);
        game.h.Drag({-40, 150}, 0, 1);
        game.h.Step(10);
        game.h.Release(0);
        game.h.StepSeconds(3);
    }
    // The view's edges in world units.
    float ViewLeft() const { return System()->CameraPosition().x - System()->cameraSize.x / 2; }
    float ViewRight() const { return System()->CameraPosition().x + System()->cameraSize.x / 2; }
    // Pixels of the screen a unit of the screen's canvas.
    float CanvasScale() const {
        const Vector2Int s{engine::Screen::Width(), engine::Screen::Height()};
        return static_cast<float>(s.y) / engine::Canvas::SizeFor({1080, 1920}, s).y;
    }
    engine::Rect ScreenRectOf(engine::GameObject* g) const {
        return g->GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    float SmallerSideInCanvasUnits(engine::GameObject* g) const {
        const engine::Rect r = ScreenRectOf(g);
        return std::min(r.width, r.height) / CanvasScale();
    }

    Game game;
    StickerPlayroom* room = nullptr;
};

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class StickerRoomShapes : public ::testing::TestWithParam<Shape> {};

// The view opens with the first page at its left edge, shows whole pages only (a sticker is wholly in view
// or wholly out of it), keeps every sticker under the header, and its buttons are a child's size.
TEST_P(StickerRoomShapes, TheRoomOpensOnAPageBoundaryWithWholeStickersUnderTheHeader) {
    const Shape shape = GetParam();
    OpenRoom r({shape.width, shape.height}, 60);
    ASSERT_NE(r.room, nullptr);
    const float page = Layout::kScreenWidth * kStickerRoomUnit;
    const float roomLeft = Layout::RoomLeft() * kStickerRoomUnit;
    const float roomRight = Layout::RoomRight() * kStickerRoomUnit;
    // The first page's left edge is in view, and so is the right edge of the last page shown.
    EXPECT_LE(r.ViewLeft(), roomLeft + 1e-3f);
    const float shownPages = std::min(3.f, std::floor((r.ViewRight() - roomLeft) / page + 1e-3f));
    EXPECT_GE(shownPages, 1);
    const float lastShown = roomLeft + shownPages * page;
    EXPECT_TRUE(lastShown >= roomRight - 1e-3f || r.ViewRight() <= lastShown + 1e-3f)
        << "the view ends on a page boundary: " << r.ViewRight() << " " << lastShown;

    const engine::Rect header = r.ScreenRectOf(r.game.h.Find("Header"));
    for (RoomSticker* s : r.room->Stickers()) {
        const engine::Rect box = r.ScreenRectOf(s->gameObject);
        const bool inside = box.xMin() >= -0.5f && box.xMax() <= static_cast<float>(shape.width) + 0.5f;
        const bool outside = box.xMax() <= 0.5f || box.xMin() >= static_cast<float>(shape.width) - 0.5f;
        EXPECT_TRUE(inside || outside) << s->word << " cut by the view's edge at " << box.xMin();
        if (inside) {
            EXPECT_LE(box.yMax(), header.yMin() + 0.5f) << s->word << " under the header";
        }
    }
    for (const char* button : {"RoomPlayButton", "RoomTidyButton", "PaletteButton"})
        EXPECT_GE(r.SmallerSideInCanvasUnits(r.game.h.Find(button)), 140) << button;
    // The header and the strip span the screen.
    EXPECT_NEAR(header.width, static_cast<float>(shape.width), 1);
    const engine::Rect strip = r.ScreenRectOf(r.room->palette->gameObject);
    EXPECT_LE(strip.xMin(), 0);
    EXPECT_GE(strip.xMax(), static_cast<float>(shape.width));
}

INSTANTIATE_TEST_SUITE_P(Screens, StickerRoomShapes,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 1920}, Shape{390, 844}, Shape{768, 1024},
                                           Shape{1280, 720}, Shape{1024, 768}, Shape{2048, 1536},
                                           Shape{844, 390}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The layout checker finds nothing wrong in the room and the garden, the strip hidden and shown, with
// stickers or none. On a low (landscape) screen the whole room is in view at a smaller scale, and the
// room's own objects (its stickers, its door) are smaller than a child's 140 units there: that alone is let
// pass, everything else (the controls, the strip, overlaps, labels) is checked.
class StickerRoomChecked : public ::testing::TestWithParam<Shape> {};

std::string problemsOf(engine::Harness& h, bool low) {
    std::vector<testsupport::ShapeProblem> problems = testsupport::CheckShape(h);
    if (low)
        std::erase_if(problems, [](const testsupport::ShapeProblem& p) {
            const bool roomObject = p.path.find("/Sticker_") != std::string::npos ||
                                    p.path.find("PlayroomDoor") != std::string::npos ||
                                    p.path.find("GardenGate") != std::string::npos;
            return p.kind == testsupport::ShapeProblemKind::TooSmall && roomObject;
        });
    return testsupport::Describe(problems);
}

TEST_P(StickerRoomChecked, HasNoLayoutProblems) {
    const Shape shape = GetParam();
    const bool low = shape.width > shape.height;
    for (int count : {0, 10, 60}) {
        SCOPED_TRACE(count);
        OpenRoom r({shape.width, shape.height}, count);
        ASSERT_NE(r.room, nullptr);
        EXPECT_EQ(problemsOf(r.game.h, low), "") << "the playroom";
        if (count == 0) continue;
        r.game.h.Tap(r.game.h.WorldToScreen(r.game.h.Find("PaletteButton")->transform->Position()));
        r.game.h.StepSeconds(1.5);
        ASSERT_TRUE(r.room->palette->isShowing);
        EXPECT_EQ(problemsOf(r.game.h, low), "") << "the strip shown";
        r.game.h.Tap(r.game.h.WorldToScreen(r.game.h.Find("PaletteButton")->transform->Position()));
        r.game.h.StepSeconds(1.5);
        // Through the door, at the playroom's far end.
        IOScrollingObject* scroller = r.room->Scroller();
        scroller->StartPanning(r.System()->CameraPosition().x, scroller->RightLimitSoft());
        r.game.h.StepSeconds(3);
        EXPECT_EQ(problemsOf(r.game.h, low), "") << "the playroom's far end";
        r.game.h.Tap(r.game.h.WorldToScreen(r.room->door->transform->Position()));
        r.game.h.StepSeconds(3);
        StickerPlayroom* garden = StickerPlayroom::Named("garden");
        ASSERT_TRUE(garden && garden->gameObject->ActiveInHierarchy());
        EXPECT_EQ(problemsOf(r.game.h, low), "") << "the garden";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StickerRoomChecked,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 1920}, Shape{1280, 720}, Shape{1024, 768},
                                           Shape{2048, 1536}, Shape{844, 390}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A sticker held by a finger while the screen turns stays held; let go, it is put down where the finger
// leaves it, still one of the book's and of the room's. The turn alone writes nothing: the stored
// arrangement and the book are as they were, every sticker keeps its place in the room, and turned back
// the view shows the page it showed.
TEST(StickerRoomTurn, AHeldStickerStaysHeldAndTheStoredArrangementIsUnchanged) {
    OpenRoom r({1080, 1920}, 10);
    ASSERT_NE(r.room, nullptr);
    auto* arrangement = r.room->GetComponent<StickerRoomArrangement>();
    ASSERT_NE(arrangement, nullptr);
    // To the second page, and a sticker of it moved there, so that a record is kept.
    r.SwipeOnePage();
    const float page = Layout::kScreenWidth * kStickerRoomUnit;
    ASSERT_NEAR(r.System()->CameraPosition().x, page, 0.05f);
    const std::string stored = engine::PlayerPrefs::GetString(StickerRoomArrangement::KEY);
    const std::string book = engine::PlayerPrefs::GetString(StickerBook::STICKERS);
    const std::string before = arrangement->Record();

    RoomSticker* held = nullptr;
    for (RoomSticker* s : r.room->Stickers())
        if (std::abs(s->transform->Position().x - page) < page / 2) held = s;
    ASSERT_NE(held, nullptr);
    const Vector2 at = r.game.h.WorldToScreen(held->transform->Position());
    r.game.h.Press(at);
    r.game.h.Drag(at + Vector2{40, 40}, 0, 4);
    ASSERT_TRUE(held->IsHeld());

    for (Vector2Int turned : {Vector2Int{1920, 1080}, Vector2Int{1024, 768}}) {
        SCOPED_TRACE(std::to_string(turned.x) + "x" + std::to_string(turned.y));
        r.game.h.Backend().SetScreenSize(turned);
        r.game.h.Step(5);
        EXPECT_TRUE(held->IsHeld()) << "still in the finger";
        EXPECT_TRUE(r.room->Holds(held));
        EXPECT_EQ(engine::PlayerPrefs::GetString(StickerRoomArrangement::KEY), stored);
        EXPECT_EQ(engine::PlayerPrefs::GetString(StickerBook::STICKERS), book);
        // The whole room in view now, the view fitted to the screen.
        EXPECT_NEAR(r.System()->cameraSize.x / r.System()->cameraSize.y,
                    static_cast<float>(turned.x) / static_cast<float>(turned.y), 1e-3);
        EXPECT_LE(r.ViewLeft(), Layout::RoomLeft() * kStickerRoomUnit + 1e-3f);
        EXPECT_GE(r.ViewRight(), Layout::RoomRight() * kStickerRoomUnit - 1e-3f);
    }
    // The finger moves on, the sticker with it, and lets go: it is put down (falling to the shelf or
    // floor under it), one of the room's still.
    const Vector2 to{400, 400};
    r.game.h.Drag(to, 0, 6);
    r.game.h.Step(20);
    const engine::Rect underFinger = r.ScreenRectOf(held->gameObject);
    EXPECT_TRUE(underFinger.Contains(to)) << "it follows the finger on the turned screen";
    r.game.h.Release(0);
    r.game.h.StepSeconds(2);
    EXPECT_FALSE(held->IsHeld());
    EXPECT_TRUE(r.room->Holds(held));
    EXPECT_TRUE(held->gameObject->ActiveInHierarchy());
    EXPECT_EQ(StickerBook::OfGame().Count(), 10);

    // A turn with nothing held moves nothing and keeps nothing new; turned back, the second page shows.
    r.game.h.Backend().SetScreenSize({1080, 1920});
    r.game.h.Step(5);
    r.game.h.StepSeconds(1);
    const std::string settled = arrangement->Record();
    const std::string storedNow = engine::PlayerPrefs::GetString(StickerRoomArrangement::KEY);
    r.game.h.Backend().SetScreenSize({1920, 1080});
    r.game.h.StepSeconds(1);
    r.game.h.Backend().SetScreenSize({1080, 1920});
    r.game.h.StepSeconds(1);
    EXPECT_EQ(arrangement->Record(), settled);
    EXPECT_EQ(engine::PlayerPrefs::GetString(StickerRoomArrangement::KEY), storedNow);
    EXPECT_NE(before, settled) << "the sticker let go was kept where it went";
}

// Turned while the room is open, the page shown stays shown.
TEST(StickerRoomTurn, ThePageShownStaysShown) {
    OpenRoom r({1080, 1920}, 30);
    ASSERT_NE(r.room, nullptr);
    r.SwipeOnePage();
    const float page = Layout::kScreenWidth * kStickerRoomUnit;
    ASSERT_NEAR(r.System()->CameraPosition().x, page, 0.05f);
    // Two pages side by side on a wider portrait tablet: the one shown and the next.
    r.game.h.Backend().SetScreenSize({768, 1024});
    r.game.h.StepSeconds(1);
    EXPECT_NEAR(r.ViewLeft(), Layout::RoomLeft() * kStickerRoomUnit + page, 1e-3);
    EXPECT_NEAR(r.ViewRight(), Layout::RoomLeft() * kStickerRoomUnit + 3 * page, 1e-3);
    r.game.h.Backend().SetScreenSize({1080, 1920});
    r.game.h.StepSeconds(1);
    EXPECT_NEAR(r.System()->CameraPosition().x, page, 1e-3);
}

}  // namespace
