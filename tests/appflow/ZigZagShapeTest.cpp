// The zigzag board on screens of every shape, and turned while a word is half traced.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appflow/ZigZagScreenTestSupport.h"
#include "engine/Screen.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "puzzle/PuzzleScreenTestSupport.h"
#include "support/ShapeCheck.h"

using appflow_test::ZigZagScreen;
using engine::Rect;
using engine::Vector2Int;

namespace {

class ZigZagShapes : public ZigZagScreen {
protected:
    Rect onScreen(engine::GameObject* g) const { return g->GetComponent<engine::RectTransform>()->GetScreenRect(); }
    Rect onScreen(const std::string& name) const {
        engine::GameObject* g = h.Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? onScreen(g) : Rect{};
    }
    Rect tileRect(int cell) const { return onScreen(tile(cell)); }
    void turnTo(Vector2Int s) {
        h.Backend().SetScreenSize(s);
        h.Step();
    }
    // The segments of a trace group.
    static std::vector<engine::LineRenderer*> segmentsOf(engine::GameObject* group) {
        std::vector<engine::LineRenderer*> out;
        for (engine::Transform* child : group->transform->Children())
            if (!child->gameObject->IsPendingDestroy())
                if (auto* line = child->gameObject->GetComponent<engine::LineRenderer>()) out.push_back(line);
        return out;
    }
};

}  // namespace

// The layout checker finds nothing wrong at any shape, and the tiles are as large as in portrait.
TEST_F(ZigZagShapes, EveryShapeShowsTheBoardBesideOrAboveItsListWithTilesAsLargeAsInPortrait) {
    const std::vector<Vector2Int> shapes{{540, 960}, {1080, 1920}, {1280, 720}, {1024, 768},
                                         {2048, 1536}, {844, 390}, {390, 844}};
    for (const Vector2Int shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        h.Backend().SetScreenSize(shape);
        Open(2);
        if (HasFatalFailure()) return;
        const Rect screen{0, 0, float(shape.x), float(shape.y)};
        for (int cell = 0; cell < n() * n(); ++cell)
            ASSERT_TRUE(screen.Contains(tileRect(cell).center()) && tileRect(cell).x >= -0.5f &&
                        tileRect(cell).xMax() <= screen.width + 0.5f && tileRect(cell).y >= -0.5f &&
                        tileRect(cell).yMax() <= screen.height + 0.5f)
                << cell;
        EXPECT_EQ(testsupport::Describe(testsupport::CheckShape(h)), "");
        const Rect board = onScreen("BoardPanel"), list = onScreen("WordCard1");
        if (shape.x > shape.y) {
            EXPECT_GE(list.x, board.xMax());
            const float side = tileRect(0).width;
            turnTo({shape.y * 9 / 16, shape.y});
            EXPECT_GE(side, tileRect(0).width - 0.5f) << "tiles smaller than in portrait";
        } else {
            EXPECT_LE(list.yMax(), board.y + 0.5f);
        }
    }
}

// A word found, a hint shown and the next word half traced; the screen turns: the found trace stays on
// its tiles, the hint stays, the trace in progress keeps its tiles and goes on in the new layout.
TEST_F(ZigZagShapes, TurningMidTraceKeepsTheFoundTracesTheHintAndTheTraceInProgress) {
    Open(2);
    const std::vector<std::string> words = remaining();
    ASSERT_GE(words.size(), 2u);
    const std::vector<int> first = cellsOf(words[0]);
    trace(first);
    h.Step();
    tap("HintButton");
    const std::string next = remaining().front();
    const std::vector<int> cells = cellsOf(next);
    ASSERT_GE(cells.size(), 3u);
    const int hinted = cells.front();
    ASSERT_EQ(GamePlay::BackgroundImage(tile(hinted))->sprite, gamePlay()->hintSprite);

    h.PressWorld(centreOf(cells[0]));
    h.DragWorld(centreOf(cells[1]), 0, 4);
    const std::vector<int> taken = tracing()->TracedCells();
    ASSERT_EQ(taken, (std::vector<int>{cells[0], cells[1]}));

    turnTo({1280, 720});
    EXPECT_GE(onScreen("WordList").x, onScreen("BoardPanel").xMax()) << "not laid out in landscape";
    EXPECT_EQ(tracing()->TracedCells(), taken) << "the trace in progress lost its tiles";
    EXPECT_EQ(GamePlay::BackgroundImage(tile(hinted))->sprite, gamePlay()->hintSprite);
    EXPECT_EQ(remaining().front(), next);
    // The found word's trace runs from tile to tile as the screen shows them now.
    ASSERT_GE(traceGroups().size(), 1u);
    const std::vector<engine::LineRenderer*> segments = segmentsOf(traceGroups().front());
    ASSERT_FALSE(segments.empty());
    for (engine::LineRenderer* segment : segments)
        for (int end = 0; end < 2; ++end) {
            const engine::Vector2 at = h.WorldToScreen(segment->GetPosition(end));
            bool onATile = false;
            for (int cell : first) onATile = onATile || tileRect(cell).Contains(at);
            EXPECT_TRUE(onATile) << "a segment's end off the word's tiles";
        }

    // The finger carries the trace on from the tile it holds, through the word's other tiles as the new
    // layout shows them.
    h.Step();
    EXPECT_EQ(tracing()->TracedCells(), taken) << "the turn took tiles";
    engine::Vector2 at;
    for (size_t k = 2; k < cells.size(); ++k)
        at = puzzle_test::CarryFinger(h, tracing()->FingerOnBoard(), centreOf(cells[k]));
    h.Release(at, 0);
    const std::vector<std::string> left = remaining();
    EXPECT_EQ(std::count(left.begin(), left.end(), next), 0) << "the trace was lost";

    turnTo({1080, 1920});
    EXPECT_LE(onScreen("WordList").yMax(), onScreen("BoardPanel").y + 0.5f);
    findAll();
    EXPECT_TRUE(remaining().empty());
}
