// The "new stickers!" moment: after the last word of a board, the stickers the board earned for the first
// time fly into the sticker-book badge, its count going up to their number; a board that earned none shows
// no badge; a tap on the badge opens the sticker room instead of the next board.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "puzzle/PuzzleScreenTestSupport.h"
#include "puzzle/WordTracer.h"
#include "stickers/NewStickersBadge.h"
#include "stickers/StickerBook.h"
#include "stickers/StickerRoomScene.h"

using puzzle_test::PuzzleScreen;

namespace {

class NewStickersMoment : public PuzzleScreen {
protected:
    NewStickersBadge* badge() const {
        engine::GameObject* g = h.Find(NewStickersBadge::ObjectName);
        return g ? g->GetComponent<NewStickersBadge>() : nullptr;
    }
    std::string shownCount() const { return badge()->countText->text; }
    // Plays the board with `already` of its words in the sticker book beforehand; returns how many of its
    // stickers were new.
    int playWithStickersKept(int already) {
        Open("Kids", 1);
        const auto words = remaining();
        StickerBook book = StickerBook::OfGame();
        int fresh = 0;
        for (int k = 0; k < int(words.size()); ++k) {
            if (!book.HasPicture(words[k])) continue;
            if (k < already) book.Earn(words[k]);
            else ++fresh;
        }
        // Every word, the last one without waiting for its picture to go: the moment starts with it.
        while (!remaining().empty()) {
            dragWord(remaining().front());
            if (!remaining().empty()) h.StepUntil([&] { return !gamePlay()->PopupCanvas->ActiveSelf(); });
        }
        return fresh;
    }
};

}  // namespace

TEST_F(NewStickersMoment, TheBadgeCountsTheStickersTheBoardEarned) {
    for (int already : {0, 2, 99}) {
        SCOPED_TRACE(already);
        const int fresh = playWithStickersKept(already);
        ASSERT_NE(badge(), nullptr);
        EXPECT_EQ(badge()->Earned(), fresh);
        if (fresh == 0) {
            h.StepSeconds(4);
            EXPECT_FALSE(badge()->Shown()) << "no new sticker, no badge";
            continue;
        }
        ASSERT_TRUE(h.StepUntil([&] { return badge()->Shown(); }, 4 * 60)) << "the badge comes with the victory";
        h.Step(2);
        EXPECT_NE(h.Find("FlyingSticker"), nullptr) << "the stickers fly in";
        EXPECT_EQ(badge()->Count(), 0);
        ASSERT_TRUE(h.StepUntil([&] { return badge()->Count() == fresh; }, 4 * 60));
        EXPECT_EQ(shownCount(), std::to_string(fresh));
        EXPECT_TRUE(badge()->Shown()) << "it is still there when the last sticker has arrived";
        EXPECT_FALSE(overlayShown()) << "before the next board";
    }
}

TEST_F(NewStickersMoment, ATapOnTheBadgeOpensTheStickerRoom) {
    engine::SceneManager::RegisterScene("StickerRoom", BuildStickerRoom);
    ASSERT_GT(playWithStickersKept(0), 0);
    ASSERT_TRUE(h.StepUntil([&] { return badge()->Shown() && badge()->Count() > 0; }, 4 * 60));
    tap("StickersBadge");
    ASSERT_TRUE(h.StepUntil([] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->Name() == "StickerRoom";
    }, 5 * 60));
    h.StepSeconds(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "StickerRoom") << "the next board does not follow";
}
