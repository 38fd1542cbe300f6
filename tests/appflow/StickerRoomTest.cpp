// The sticker room on the real road: opened from the home screen's sticker-book button through the
// navigation controller, back one step, in colour family 4; its empty state in each language, and the
// stickers earned on a board in an earlier run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RoadTestSupport.h"
#include "appflow/StickerBook.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/WordSearchGenerator.h"
#include "scenes/StickerRoomScene.h"

namespace {

using road_test::DataFolder;
using road_test::Game;
using Names = std::vector<std::string>;
using ::testing::ElementsAre;

std::string textOf(Game& game, const std::string& objectName) {
    auto* text = game.h.FindComponent<engine::Text>(objectName);
    return text ? text->text : std::string("(no " + objectName + ")");
}

float smallerSide(engine::GameObject* g) {
    const engine::Rect r = g->GetComponent<engine::RectTransform>()->GetWorldRect();
    return std::min(r.width, r.height);
}

// The sticker objects of the room, in the order they are laid out.
Names stickersShown(Game& game) {
    Names names;
    if (engine::GameObject* area = game.h.Find("Stickers"))
        for (engine::Transform* child : area->transform->Children()) names.push_back(child->gameObject->name);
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
    };
    const Case cases[] = {
        {"English", "Stickers", "My stickers", "Find words to collect stickers!"},
        {"French", "Autocollants", "Mes autocollants",
         "Trouve des mots pour collectionner des autocollants !"},
        {"Spanish", "Pegatinas", "Mis pegatinas", "¡Encuentra palabras para coleccionar pegatinas!"},
        {"German", "Stickers", "My stickers",
         "Find words to collect stickers!"},  // not in the table: English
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
        ASSERT_NE(game.h.Find("Mascot"), nullptr);
        EXPECT_EQ(game.h.FindComponent<engine::Image>("Mascot")->sprite, "Icons/mascot");
        EXPECT_EQ(game.h.Find("Stickers"), nullptr);
    }
}

TEST(StickerRoom, ShowsTheStickersInTheOrderEarned) {
    Game game;
    StickerBook book = StickerBook::OfGame();
    for (const char* w : {"SUN", "cat", "Apple"}) ASSERT_TRUE(book.Earn(w));
    game.Open("StickerRoom");
    EXPECT_EQ(game.h.Find("EmptyText"), nullptr);
    EXPECT_EQ(stickersShown(game), (Names{"Sticker_sun", "Sticker_cat", "Sticker_apple"}));
    auto* picture =
        game.h.Find("Sticker_cat")->transform->Find("Picture")->gameObject->GetComponent<engine::Image>();
    EXPECT_EQ(picture->sprite, "Pictures/cat");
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
    EXPECT_EQ(stickersShown(game), Names{"Sticker_" + ImageScriptable::ToLower(found)});
}

// However many stickers there are, the grid keeps them in the area, in cells no larger than the largest.
TEST(StickerRoom, TheGridFitsEveryCount) {
    const float width = 1000, height = 1600, maxCell = 240;
    for (int count : {1, 2, 4, 5, 16, 27, 60, 127, 500}) {
        SCOPED_TRACE(count);
        const StickerGrid g = StickerGridFor(count, width, height, maxCell);
        EXPECT_GE(g.columns * g.rows, count);
        EXPECT_LT((g.rows - 1) * g.columns, count);  // no empty row
        EXPECT_LE(g.cell, maxCell);
        EXPECT_LE(g.cell * static_cast<float>(g.columns), width + 0.01f);
        EXPECT_LE(g.cell * static_cast<float>(g.rows), height + 0.01f);
    }
    EXPECT_EQ(StickerGridFor(3, width, height, maxCell).cell, maxCell);  // a few stickers at full size
    EXPECT_EQ(StickerGridFor(0, width, height, maxCell).rows, 0);
}
