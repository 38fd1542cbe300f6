// The straight-line boards on screens of every shape: the board beside its list on a landscape screen,
// tiles at least as large as a portrait screen of the same height shows them, and a board turned while half
// solved keeps what was found, its lines on their tiles, the hint and the finger's drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "modes/wordsearch/Autoplay.h"
#include "modes/wordsearch/drawLine.h"
#include "modes/zigzag/ZigZagScene.h"
#include "puzzle/PuzzleScreenTestSupport.h"
#include "puzzle/PictureCardGrid.h"
#include "puzzle/ShowHint.h"
#include "support/ShapeCheck.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector2Int;
using puzzle_test::PuzzleScreen;

namespace {

const std::vector<Vector2Int> kShapes{{540, 960},   {1080, 1920}, {1280, 720}, {1024, 768},
                                      {2048, 1536}, {844, 390},   {390, 844},  {768, 1024}};
const std::vector<std::string> kBoards{"Kids",          "BigKids",       "ImageClueEasy",
                                       "ImageClueMedium", "ImageClueHard", "GeneratorGamePlay"};

std::string nameOf(Vector2Int s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

class BoardShapes : public PuzzleScreen {
protected:
    Rect screenRectOf(engine::GameObject* g) const {
        return g->GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    Rect screenRectOf(const std::string& name) const {
        engine::GameObject* g = h.Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? screenRectOf(g) : Rect{};
    }
    Rect tileOnScreen(int cell) const { return screenRectOf(tile(cell)); }
    // The shown cards of the list (word cards with a word, picture cards with a picture or caption).
    std::vector<Rect> shownCards() const {
        std::vector<Rect> out;
        engine::GameObject* list = h.Find("WordList");
        if (!list) return out;
        for (engine::Transform* child : list->transform->Children()) {
            engine::GameObject* card = child->gameObject;
            if (!card->ActiveInHierarchy()) continue;
            const std::string name = card->name;
            const bool picture = name.rfind("PictureCard", 0) == 0;
            if (picture) {
                auto* image = card->transform->GetChild(0)->gameObject->GetComponent<engine::Image>();
                if (!image || image->sprite.empty()) continue;
            } else if (name.rfind("WordCard", 0) == 0) {
                bool hasWord = false;
                for (auto& word : gamePlay()->wordsHolderList)
                    if (word && word->transform->Parent() == card->transform && !word->text.empty()) hasWord = true;
                if (!hasWord) continue;
            } else {
                continue;
            }
            out.push_back(screenRectOf(card));
        }
        return out;
    }
    void turnTo(Vector2Int s) {
        h.Backend().SetScreenSize(s);
        h.Step();
    }
};

}  // namespace

// Every board at every shape: the layout checker finds nothing wrong, the tiles are on the screen and inside
// the safe area, the board clear of the
// header's buttons and of the list, beside the list on a landscape screen and above it in portrait, and its
// tiles at least as large as on a portrait screen of the same height.
TEST_F(BoardShapes, EveryBoardUsesTheScreenOfEveryShape) {
    for (const std::string& scene : kBoards) {
        for (const Vector2Int shape : kShapes) {
            SCOPED_TRACE(scene + " at " + nameOf(shape));
            h.Backend().SetScreenSize(shape);
            Open(scene, 3);
            if (HasFatalFailure()) return;
            const Rect screen{0, 0, float(shape.x), float(shape.y)};
            const Rect safe = engine::Screen::SafeArea();
            const int cells = G() * G();
            for (int cell = 0; cell < cells; ++cell) {
                ASSERT_TRUE(inside(tileOnScreen(cell), screen)) << "tile " << cell << " off the screen";
                ASSERT_TRUE(inside(tileOnScreen(cell), safe)) << "tile " << cell << " outside the safe area";
            }
            EXPECT_EQ(testsupport::Describe(testsupport::CheckShape(h)), "");
            const Rect board = screenRectOf("BoardPanel");
            for (const char* button : {"BackButton", "NewPuzzleButton", "HintButton", "Header"})
                EXPECT_FALSE(overlap(board, screenRectOf(button))) << button;
            const std::vector<Rect> cards = shownCards();
            ASSERT_FALSE(cards.empty());
            for (const Rect& card : cards) {
                EXPECT_FALSE(overlap(board, card)) << "a card on the board";
                EXPECT_TRUE(inside(card, safe)) << "a card outside the safe area";
                if (shape.x > shape.y)
                    EXPECT_GE(card.x, board.xMax()) << "landscape: the list beside the board";
                else
                    EXPECT_LE(card.yMax(), board.y + 0.5f) << "portrait: the list under the board";
            }
            // The same board on a portrait screen of the same height (9 : 16).
            if (shape.x > shape.y) {
                const float side = tileOnScreen(0).width;
                turnTo({shape.y * 9 / 16, shape.y});
                EXPECT_GE(side, tileOnScreen(0).width - 0.5f) << "tiles smaller than in portrait";
            }
        }
    }
}

// A phone in landscape with a notch at the left and a home bar at the bottom, and a tablet with a status bar:
// the tiles and the cards keep inside the safe area, and the layout checker finds nothing wrong.
TEST_F(BoardShapes, BoardsKeepInsideTheSafeAreaOfALandscapeScreen) {
    struct Notched {
        Vector2Int size;
        Rect safe;
    };
    const std::vector<Notched> screens{{{844, 390}, {47, 21, 844 - 2 * 47, 390 - 21}},
                                       {{1024, 768}, {0, 0, 1024, 768 - 24}}};
    for (const std::string& scene : {std::string("BigKids"), std::string("ImageClueEasy")}) {
        for (const Notched& n : screens) {
            SCOPED_TRACE(scene + " at " + nameOf(n.size));
            h.Backend().SetScreenSize(n.size);
            h.Backend().SetSafeArea(n.safe);
            Open(scene, 3);
            if (HasFatalFailure()) return;
            for (int cell = 0; cell < G() * G(); ++cell)
                ASSERT_TRUE(inside(tileOnScreen(cell), n.safe)) << "tile " << cell;
            for (const Rect& card : shownCards()) EXPECT_TRUE(inside(card, n.safe)) << "a card";
            EXPECT_EQ(testsupport::Describe(testsupport::CheckShape(h)), "");
            EXPECT_GE(screenRectOf("WordList").x, screenRectOf("BoardPanel").xMax());
        }
    }
}

// A board half solved, a hint shown and a word being dragged, then the screen turned to landscape and
// back: the found words, their lines (still on their tiles on the screen), the hint and the drag are kept,
// the drag ends where the finger lets go in the new layout, and the other words are found there.
TEST_F(BoardShapes, TurningAHalfSolvedBoardKeepsWhatWasDoneAndPlaysOn) {
    struct Turn {
        std::string scene;
        Vector2Int portrait, landscape;
    };
    const std::vector<Turn> turns{{"BigKids", {1080, 1920}, {1280, 720}},
                                  {"ImageClueMedium", {768, 1024}, {1024, 768}},
                                  {"Kids", {390, 844}, {844, 390}}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.scene);
        h.Backend().SetScreenSize(turn.portrait);
        Open(turn.scene, 3);
        if (HasFatalFailure()) return;
        auto* lines = gamePlay()->GetComponent<drawLine>();
        ASSERT_NE(lines, nullptr);
        const std::vector<std::string> words = remaining();
        ASSERT_GE(words.size(), 3u);
        // Two words found, a hint on the next one.
        for (size_t i = 0; i < 2; ++i) {
            dragWord(words[i]);
            if (gamePlay()->PopupCanvas) h.StepUntil([&] { return !gamePlay()->PopupCanvas->ActiveSelf(); });
        }
        tap("HintButton");
        const std::vector<std::string> left = remaining();
        const int hinted = placed(left.front()).startCell;
        ASSERT_EQ(GamePlay::BackgroundImage(tile(hinted))->sprite, gamePlay()->hintSprite);
        const std::string hintButton = ShowHint::Instance()->BtnImage->sprite;
        ASSERT_EQ(lines->linesList.size(), 2u);

        // The finger presses on the first letter of the next word and moves one tile along it.
        const auto& next = placed(left.front());
        h.PressWorld(centreOf(next.startCell));
        h.DragWorld(centreOf(next.cell(1)), 0, 4);
        const float portraitTile = tileOnScreen(0).width;

        turnTo(turn.landscape);
        EXPECT_GE(screenRectOf("WordList").x, screenRectOf("BoardPanel").xMax()) << "not laid out in landscape";
        for (const Rect& card : shownCards()) {
            EXPECT_GE(card.x, screenRectOf("BoardPanel").xMax()) << "a card left where it was";
            EXPECT_TRUE(inside(card, screenRectOf("WordList"))) << "a card out of the list";
        }
        // Picture cards are laid out again for the list's new area.
        if (auto* grid = h.FindComponent<PictureCardGrid>("WordList")) {
            const Vector2 area = h.Find("WordList")->GetComponent<engine::RectTransform>()->Size();
            const int count = static_cast<int>(shownCards().size());
            const float side = PictureCardGrid::GridFor(count, area, grid->maxSide).side - grid->gap;
            EXPECT_NEAR(h.Find("PictureCard1")->GetComponent<engine::RectTransform>()->Size().x, side, 0.5f);
        }
        EXPECT_GT(tileOnScreen(0).width, portraitTile * float(turn.landscape.y) / float(turn.portrait.y));
        EXPECT_EQ(remaining(), left);
        EXPECT_EQ(GamePlay::BackgroundImage(tile(hinted))->sprite, gamePlay()->hintSprite);
        EXPECT_EQ(ShowHint::Instance()->BtnImage->sprite, hintButton);
        ASSERT_EQ(lines->linesList.size(), 2u);
        // Each found word's line runs from its first to its last tile, as the screen shows them now.
        for (size_t i = 0; i < 2; ++i) {
            auto* line = lines->linesList[i]->GetComponent<engine::LineRenderer>();
            const auto& p = placed(words[i]);
            EXPECT_TRUE(tileOnScreen(p.startCell).Contains(h.WorldToScreen(line->GetPosition(0)))) << words[i];
            EXPECT_TRUE(tileOnScreen(p.endCell()).Contains(h.WorldToScreen(line->GetPosition(1)))) << words[i];
        }
        // The line under way still runs from the word's first tile to its second, and the finger carries
        // it on from there to the word's last tile, as the new layout shows it, and lets go.
        ASSERT_TRUE(lines->lineRendere);
        EXPECT_TRUE(tileOnScreen(next.startCell).Contains(h.WorldToScreen(lines->lineRendere->GetPosition(0))));
        EXPECT_TRUE(tileOnScreen(next.cell(1)).Contains(h.WorldToScreen(lines->lineRendere->GetPosition(1))));
        h.Step();
        EXPECT_TRUE(tileOnScreen(next.cell(1)).Contains(h.WorldToScreen(lines->lineRendere->GetPosition(1))))
            << "the line jumped with the turn";
        h.Release(puzzle_test::CarryFinger(h, lines->FingerOnBoard(), centreOf(next.endCell())), 0);
        const std::vector<std::string> after = remaining();
        EXPECT_EQ(std::count(after.begin(), after.end(), next.word), 0) << "the drag was lost";
        if (gamePlay()->PopupCanvas) h.StepUntil([&] { return !gamePlay()->PopupCanvas->ActiveSelf(); });

        // Back to portrait: the rest is found there and the victory follows.
        turnTo(turn.portrait);
        EXPECT_LE(screenRectOf("WordList").yMax(), screenRectOf("BoardPanel").y + 0.5f);
        for (const Rect& card : shownCards()) EXPECT_TRUE(inside(card, screenRectOf("WordList"))) << "a card";
        EXPECT_EQ(lines->linesList.size(), 3u);
        findAll();
        EXPECT_TRUE(remaining().empty());
        EXPECT_TRUE(h.StepUntil([&] { return gamePlay()->wellDone->ActiveSelf(); }, 600)) << "no victory";
    }
}

// The self-playing driver, which plays through the screen as a finger would, solves every board at the
// screen's shapes.
TEST(BoardShapesAutoplay, SolvesEveryBoardAtEveryShape) {
    for (const std::string scene : {"Kids", "BigKids", "ImageClueHard", "ZigZag"}) {
        for (const Vector2Int shape : {Vector2Int{1280, 720}, Vector2Int{844, 390}, Vector2Int{2048, 1536},
                                       Vector2Int{390, 844}}) {
            SCOPED_TRACE(scene + " at " + nameOf(shape));
            engine::HarnessOptions options;
            options.screen = shape;
            engine::Harness h(options);
            GameManager::levelNumber = 1;
            GameManager::rateUsCounter = 0;
            RegisterPuzzleScenes();
            RegisterZigZagScenes();
            ASSERT_NE(h.LoadScene(scene), nullptr);
            Autoplay* player = Autoplay::Launch(1);
            std::string said;
            player->print = [&](const std::string& line) { said += line + "\n"; };
            EXPECT_TRUE(h.StepUntil([&] { return player->Victories() == 1; }, 60 * 120)) << "not solved:\n" << said;
        }
    }
}
