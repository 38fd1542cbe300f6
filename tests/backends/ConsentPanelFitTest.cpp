// The privacy panel in the real fonts, at a phone's two sizes and in each language: the words about
// privacy scroll when they are longer than their window, so that the last line can be brought into view;
// the rows' labels stay inside their rows. Upright and sideways, and across a turn with the panel open.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "appflow/RoadTestSupport.h"
#include "backends/sdl/TtfFonts.h"
#include "engine/Graphics.h"
#include "engine/backend/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "plugin/PluginManager.h"
#include "plugin/localization/SystemLanguage.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/consent/ConsentDialog.h"

namespace {

using road_test::Game;

struct Size {
    const char* name;
    int width, height;
};

class ConsentPanelFit : public ::testing::TestWithParam<std::tuple<const char*, Size>> {
protected:
    void SetUp() override {
        engine::HarnessOptions o;
        o.screen = {std::get<1>(GetParam()).width, std::get<1>(GetParam()).height};
        game = std::make_unique<Game>(o);
        BrelkPlugin::Localization::SystemLanguage::SetOverride(std::get<0>(GetParam()));
        game->h.Backend().SetMeasurer(std::make_shared<engine::TtfFonts>());
        game->h.Backend().SetFrameWriter(
            [](const engine::DrawList&, engine::Vector2Int, const std::string&, std::string&) { return true; });
        game->Open("HomeScene");
        game->h.StepSeconds(1);
        panel = BrelkPlugin::PluginManager::Instance()->UI()->showConsentDialog(nullptr, true);
        ASSERT_NE(panel, nullptr);
        game->h.StepSeconds(1);
    }
    void TearDown() override {
        game.reset();
        BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
    }
    // An object of the open panel by its path below the panel's root ("Panel/TextView"). (The open copy's,
    // not the hidden template's of the same name, which keeps its portrait form.)
    engine::GameObject* find(const std::string& path) const {
        engine::Transform* t = panel ? panel->transform->Find(path) : nullptr;
        return t ? t->gameObject : nullptr;
    }
    template <class T>
    T* component(const std::string& path) const {
        engine::GameObject* g = find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    engine::Rect rectOf(const std::string& path) const {
        engine::GameObject* g = find(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<engine::RectTransform>()->GetScreenRect() : engine::Rect{};
    }
    static bool within(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
               inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }
    // The bottom of the privacy words' last line on the screen (y up), as the backend lays them out.
    float lastLineBottom() const {
        engine::Text* text = component<engine::Text>("Panel/TextView/Text");
        const engine::Rect rect = text->GetComponent<engine::RectTransform>()->GetScreenRect();
        const float scale = rect.width / text->GetComponent<engine::RectTransform>()->Size().x;
        const engine::TextLayoutResult laid = engine::TextLayout::Lay(
            text->Runs(), text->font, rect.width, text->wrap, engine::TextLayout::CurrentMeasurer(), scale);
        return rect.yMax() - (laid.inkTop + laid.inkHeight);
    }
    // A finger drags the words up, farther than they go: they stop with the last line inside the window.
    void scrollToTheEnd() {
        engine::GameObject* view = find("Panel/TextView");
        ASSERT_NE(view, nullptr);
        auto* scroll = view->GetComponent<engine::ScrollArea>();
        ASSERT_NE(scroll, nullptr);
        const engine::Rect window = rectOf("Panel/TextView");
        const engine::Vector2 from = window.center();
        const engine::Vector2 to{from.x, from.y + 3 * window.height};
        game->h.Press(from);
        game->h.Step();
        game->h.Drag(to, 0, 10);
        game->h.Release(to, 0);
        game->h.Step(2);
        EXPECT_NEAR(scroll->Offset(), scroll->MaxOffset(), 0.5f) << "scrolled to the end";
        EXPECT_GE(lastLineBottom(), window.yMin() - 1) << "the last line is inside the window";
        EXPECT_LE(lastLineBottom(), window.yMax());
    }
    // Every row's label lies inside its row, and its words fit the label's rectangle.
    void labelsInTheirRows() {
        for (const char* row : {"Personalized", "NonPersonalized", "Agreement"}) {
            SCOPED_TRACE(row);
            const std::string path = std::string("Panel/") + row;
            EXPECT_TRUE(within(rectOf(path + "/Label"), rectOf(path)));
            engine::Text* label = component<engine::Text>(path + "/Label");
            const engine::Rect rect = rectOf(path + "/Label");
            const float scale = rect.width / label->GetComponent<engine::RectTransform>()->Size().x;
            EXPECT_TRUE(label->FitIn({rect.width, rect.height}, scale).fits) << label->text;
        }
    }
    std::unique_ptr<Game> game;
    BrelkPlugin::UI::ConsentDemo::ConsentDialog* panel = nullptr;
};

TEST_P(ConsentPanelFit, TheLastLineCanBeScrolledIntoViewAndLabelsStayInTheirRows) {
    scrollToTheEnd();
    labelsInTheirRows();
}

// Turned with the box ticked and the words scrolled: the panel takes the other form, the box stays
// ticked, the words still scroll to their end and the labels stay in their rows; and back again.
TEST_P(ConsentPanelFit, ATurnKeepsTheTickAndTheScroll) {
    auto* agreement = component<engine::Toggle>("Panel/Agreement");
    ASSERT_NE(agreement, nullptr);
    game->h.Tap(rectOf("Panel/Agreement").center());
    game->h.Step(2);
    ASSERT_TRUE(agreement->isOn);
    scrollToTheEnd();
    const Size size = std::get<1>(GetParam());
    for (const engine::Vector2Int screen : {engine::Vector2Int{size.height, size.width}, {size.width, size.height}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        game->h.Backend().SetScreenSize(screen);
        game->h.Step(3);
        EXPECT_TRUE(agreement->isOn);
        // Sideways, the agreement sits beside the words; upright, under them.
        const engine::Rect words = rectOf("Panel/TextView"), row = rectOf("Panel/Agreement");
        if (screen.x > screen.y) {
            EXPECT_GE(row.xMin(), words.xMax()) << "the agreement is beside the words";
        } else {
            EXPECT_LE(row.yMax(), words.yMin()) << "the agreement is under the words";
        }
        scrollToTheEnd();
        labelsInTheirRows();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsentPanelFit,
                         ::testing::Combine(::testing::Values("English", "French", "Spanish"),
                                            ::testing::Values(Size{"540", 540, 960}, Size{"1080", 1080, 1920},
                                                              Size{"1280x720", 1280, 720}, Size{"844x390", 844, 390})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
