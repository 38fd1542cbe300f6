// The palette: its layout and limits, scrolling with a fling and spring-back, taking a dropped object at
// the drop position, showing and hiding with the camera, and the set-up faults it reports. The screen is
// square here (1000 x 1000), so the view of orthographic size 5 is 10 units wide.
#include <gtest/gtest.h>

#include <string>

#include "InteractionTestSupport.h"
#include "engine/ui/Canvas.h"
#include "interaction/core/ID.h"
#include "interaction/core/IEPalette.h"
#include "interaction/entities/IOFruit.h"
#include "interaction/systems/IOVerticalScrolling.h"
#include "interaction/systems/VerticalInteractiveSystem.h"

namespace interactiontest {
namespace {

using engine::Harness;
using engine::HarnessOptions;

HarnessOptions Square() {
    HarnessOptions o;
    o.screen = {1000, 1000};
    return o;
}

struct Strip {
    IEPalette* palette = nullptr;
    GameObject* toggle = nullptr;
};

// A palette outside every system (as under a scene audio manager), shown at (0, -4) and hidden at
// (0, -10), with templates of the given names kept inactive. Attach hands it to a system.
Strip MakePalette(const std::vector<std::string>& names, bool withButton = true) {
    GameObject* shelfOfTemplates = GameObject::Create("Templates");
    Strip s;
    GameObject* g = GameObject::Create("Palette");
    g->AddComponent<engine::BoxCollider2D>();
    GameObject* contents = GameObject::Create("Contents", g);
    if (withButton) {
        s.toggle = GameObject::Create("ToggleCanvas", g);
        s.toggle->transform->localPosition = {7, 0.5f, 0};
        s.toggle->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    }
    s.palette = g->AddComponent<IEPalette>();
    s.palette->contents = contents;
    s.palette->showPosition = {0, -4};
    s.palette->hidePosition = {0, -10};
    s.palette->showPositionCamera = -2;
    for (const auto& n : names) {
        IOFruit* t = Make<IOFruit>(n, shelfOfTemplates, {}, {1, 1});
        t->gameObject->SetActive(false);
        s.palette->templates.emplace_back(t);
    }
    return s;
}

// Registers the palette with the system (its set-up runs there) and shows it at once when asked.
void Attach(Strip& s, InteractiveSystem* system, bool showing) {
    s.palette->SwitchISystem(system);
    if (showing) s.palette->TogglePalette(false);
}

std::vector<std::string> ItemNames(IEPalette* p) {
    std::vector<std::string> out;
    for (IObject* o : p->Items()) out.push_back(o->gameObject->name);
    return out;
}

std::vector<std::string> Letters(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::string(1, char('A' + i)));
    return out;
}

TEST(PaletteLayout, ItemsStandThreeApartInTheReverseOrderOfTheTemplates) {
    Harness h(Square());
    Area a;
    Strip s;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea("Room", {30, 10});
        s = MakePalette({"A", "B", "C"});
    });
    Attach(s, a.system, true);
    h.Step(3);
    EXPECT_EQ(ItemNames(s.palette), (std::vector<std::string>{"C", "B", "A"}));
    const float xs[] = {-3, 0, 3};
    for (size_t i = 0; i < 3; ++i) {
        IObject* item = s.palette->Items()[i];
        EXPECT_TRUE(Near(item->LocalPosition(), {xs[i], 0, 0})) << item->gameObject->name;
        EXPECT_EQ(item->transform->Parent(), s.palette->contents->transform);
        EXPECT_EQ(item->GetISystem(), nullptr) << "items belong to no system";
        EXPECT_EQ(a.system->iObjects.count(item->GetTouchableInstanceID()), 0u);
    }
    EXPECT_FLOAT_EQ(s.palette->MainCollider()->size.x, 10) << "touchable across the whole view";
    EXPECT_FLOAT_EQ(s.palette->TouchCollider()->size.y, 2);
    EXPECT_FLOAT_EQ(s.toggle->transform->localPosition.x, 2.5f - 5) << "the button 2.5 in from the left edge";
    EXPECT_FLOAT_EQ(s.toggle->transform->localPosition.y, 0.5f);
}

TEST(PaletteLayout, SoftAndHardLimitsFollowTheCount) {
    struct Case {
        int items;
        float hard, soft;
    } cases[] = {{8, 12, 7}, {2, 3, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        Harness h(Square());
        Area a;
        Strip s;
        h.BuildScene([&](engine::Scene&) {
            a = MakeArea("Room", {30, 10});
            s = MakePalette(Letters(c.items));
        });
        Attach(s, a.system, true);
        h.Step();
        EXPECT_FLOAT_EQ(s.palette->LeftLimit(), -c.hard);
        EXPECT_FLOAT_EQ(s.palette->RightLimit(), c.hard);
        EXPECT_FLOAT_EQ(s.palette->LeftLimitSoft(), -c.soft);
        EXPECT_FLOAT_EQ(s.palette->RightLimitSoft(), c.soft);
    }
}

class PaletteInRoom : public ::testing::Test {
protected:
    void Build(int items, bool showing) {
        h.BuildScene([&](engine::Scene&) {
            a = MakeArea("Room", {30, 10});
            s = MakePalette(Letters(items));
            fruit = Make<IOFruit>("Pear", a.root, {0, 2, 0}, {1, 1});
            fruit->onReleaseFilter.AddInteractors({ID::PALETTE});
        });
        Attach(s, a.system, showing);
        h.Step(3);
    }
    float ContentsX() const { return s.palette->contents->transform->localPosition.x; }
    // Presses the strip at x and drags it through the given points.
    void Scroll(float fromX, const std::vector<float>& xs, bool release = true) {
        h.PressWorld({fromX, -4, 0});
        for (float x : xs) h.DragWorld({x, -4, 0});
        if (release) h.ReleaseWorld({xs.back(), -4, 0});
    }
    Harness h{Square()};
    Area a;
    Strip s;
    IOFruit* fruit = nullptr;
};

TEST_F(PaletteInRoom, AnObjectDroppedOnTheStripGoesInWhereItWasDropped) {
    Build(3, true);  // C, B, A at -3, 0, 3
    h.PressWorld({0, 2, 0});
    h.DragWorld({-1.5f, -4, 0}, 0, 6);
    h.Step(90);
    h.ReleaseWorld({-1.5f, -4, 0});
    EXPECT_EQ(ItemNames(s.palette), (std::vector<std::string>{"C", "Pear", "B", "A"}));
    EXPECT_EQ(fruit->GetISystem(), nullptr) << "it left the room's registries";
    EXPECT_EQ(a.system->iObjects.count(fruit->GetTouchableInstanceID()), 0u);
    EXPECT_EQ(fruit->transform->Parent(), s.palette->contents->transform);
    EXPECT_TRUE(fruit->IsMoving()) << "the items glide to their new slots";
    ASSERT_TRUE(h.StepUntil([&] { return !fruit->IsMoving(); }));
    const float xs[] = {-4.5f, -1.5f, 1.5f, 4.5f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(s.palette->Items()[i]->LocalPosition().x, xs[i], 1e-4);
}

TEST_F(PaletteInRoom, AHiddenPaletteRefusesDrops) {
    Build(3, false);
    fruit->SetPosition({0, -10, 0});
    fruit->OnReleased();
    EXPECT_EQ(s.palette->Items().size(), 3u);
    EXPECT_EQ(fruit->GetISystem(), a.system);
    EXPECT_FALSE(s.palette->TouchCollider()->gameObject->ActiveSelf()) << "a hidden strip takes no presses";
}

TEST_F(PaletteInRoom, TheStripFlingsAndSpringsBackIntoItsSoftLimits) {
    Build(8, true);  // soft -7..7, hard -12..12
    Scroll(0, {-0.5f, -1, -1.5f, -2});
    EXPECT_FLOAT_EQ(s.palette->TargetX(), -2 - 0.5f * 5) << "the last step, five times, is the fling";
    h.Step(120);
    EXPECT_NEAR(ContentsX(), -4.5f, 1e-3);
    Scroll(4, {3, 1, -1, -3, -4.5f}, false);  // held at -4.5 - 8.5 = -13: past the hard limit
    EXPECT_FLOAT_EQ(ContentsX(), -12);
    h.ReleaseWorld({-4.5f, -4, 0});
    h.Step(150);
    EXPECT_NEAR(ContentsX(), -7, 1e-3) << "sprung back to the soft limit";
}

TEST_F(PaletteInRoom, ANarrowStripAlwaysComesBackToTheCentre) {
    Build(2, true);
    Scroll(3, {2, 1});
    h.Step(150);
    EXPECT_NEAR(ContentsX(), 0, 1e-3);
}

TEST_F(PaletteInRoom, ShowingAndHidingMoveTheStripAndTheCamera) {
    Build(3, false);
    const float origin = a.camera->transform->localPosition.y;
    s.palette->TogglePalette(true);
    EXPECT_TRUE(s.palette->isShowing);
    EXPECT_TRUE(s.palette->IsSliding());
    EXPECT_TRUE(s.palette->IsCameraSliding());
    ASSERT_TRUE(h.StepUntil([&] { return !s.palette->IsSliding() && !s.palette->IsCameraSliding(); }, 120));
    h.Step();
    EXPECT_TRUE(Near(s.palette->transform->localPosition, {0, -4, 10}));
    EXPECT_FLOAT_EQ(a.camera->transform->localPosition.y, -2);
    EXPECT_TRUE(s.palette->TouchCollider()->gameObject->ActiveSelf());

    s.palette->TogglePalette(false);
    EXPECT_TRUE(Near(s.palette->transform->localPosition, {0, -10, 10})) << "at once";
    h.Step();
    EXPECT_FLOAT_EQ(a.camera->transform->localPosition.y, origin) << "in the same frame";
    EXPECT_FALSE(s.palette->IsCameraSliding());
}

TEST(PaletteCamera, TheCameraSlideEndsAtItsTargetWhateverElseWritesTheCamera) {
    Harness h(Square());
    Area a;
    Strip s;
    h.BuildScene([&](engine::Scene&) {
        // An area lower than the view: its vertical scroller holds the camera at the middle every frame.
        a = MakeArea<VerticalInteractiveSystem>("Tower", {10, 6});
        a.system->scrollingListner = Make<IOVerticalScrolling>("Scroller", a.root, {}, {1, 1});
        s = MakePalette({"A"});
    });
    Attach(s, a.system, false);
    h.Step(3);
    s.palette->TogglePalette(true);
    EXPECT_TRUE(h.StepUntil([&] { return !s.palette->IsCameraSliding(); }, 60))
        << "2 units at 15 a second: well within a second";
}

TEST(PaletteSetUp, APaletteWithoutItsButtonIsReportedAndStillWorks) {
    Harness h(Square());
    Area a;
    Strip s;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea("Room", {30, 10});
        s = MakePalette({"A", "B"}, false);
    });
    Attach(s, a.system, true);
    h.Step(3);
    EXPECT_TRUE(h.Log().ContainsError("has no canvas with its show/hide button"));
    EXPECT_FALSE(s.palette->toggleButton);
    EXPECT_EQ(s.palette->Items().size(), 2u);
    s.palette->TogglePalette(false);
    EXPECT_FALSE(s.palette->isShowing);
}

}  // namespace
}  // namespace interactiontest
