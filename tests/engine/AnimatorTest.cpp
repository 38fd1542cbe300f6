// Trigger tweens move an object and bring it back; fades; particles run on the frame clock.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeImage;

// Drives tweens and a particle burst through a stepped frame clock and checks what results: the
// draw list for UI pictures, the transform for a world object. A lambda given to
// Harness::BuildScene makes the objects and hands pointers out to the test. Then SetTrigger or
// Play starts the effect, the harness steps time, and BuildDrawList captures the picture as it
// stands at that moment. The list has to be built again after each step, since an earlier one does
// not follow the animation.
TEST(AnimatorTest, TriggersMoveTheMascotAndBringItBack) {
    struct Case {
        const char* trigger;
        TweenKind kind;
        // The unit of amplitude depends on the kind: a distance for Shake and Hop, a rotation for
        // Dance, but a fraction of the size for Pop, where 0.15 of the 200 wide mascot is a growth
        // of 30.
        float duration, amplitude;
        // What to measure of the drawn picture, relative to its rest.
        std::function<float(const Rect& rest, const DrawCommand& now)> change;
    };
    // Absolute, because a shake may swing to either side; the hop below keeps its sign, so only
    // movement towards larger y counts.
    auto dx = [](const Rect& rest, const DrawCommand& c) { return std::abs(c.rect.center().x - rest.center().x); };
    auto dy = [](const Rect& rest, const DrawCommand& c) { return c.rect.center().y - rest.center().y; };
    auto grow = [](const Rect& rest, const DrawCommand& c) { return c.rect.width - rest.width; };
    auto turn = [](const Rect&, const DrawCommand& c) { return std::abs(c.rotation); };
    const Case cases[] = {
        {"wrong", TweenKind::Shake, 0.5f, 30, dx},
        {"thumbsUp", TweenKind::Hop, 0.5f, 60, dy},
        {"tapped", TweenKind::Pop, 0.2f, 0.15f, grow},
        {"dance", TweenKind::Dance, 1.0f, 12, turn},
    };
    for (const auto& c : cases) {
        Harness h;
        Animator* anim = nullptr;
        Image* mascot = nullptr;
        h.BuildScene([&](Scene&) {
            Canvas* canvas = MakeCanvas();
            // In a row, so that the layout places it every frame: the tween must still show.
            auto* row = testing::MakeUI("Row", canvas->gameObject, {0, 0}, {600, 300});
            row->gameObject->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
            mascot = MakeImage("Mascot", row->gameObject, {}, {200, 200});
            mascot->sprite = "Pictures/cat";
            anim = mascot->gameObject->AddComponent<Animator>();
            anim->AddTween(c.trigger, c.kind, c.duration, c.amplitude);
        });
        // One frame lets the layout place the mascot, so that rest is its settled place and not
        // the one it was created with.
        h.Step();
        auto* rt = mascot->GetRectTransform();
        Rect rest = rt->GetScreenRect();
        Vector2 restAnchored = rt->anchoredPosition;
        // A trigger without a tween is ignored and starts nothing.
        anim->SetTrigger("unknown");
        EXPECT_FALSE(anim->IsPlaying()) << c.trigger;
        anim->SetTrigger(c.trigger);
        float most = 0;
        DrawList list;
        // The cap of 120 frames keeps a tween that never ends from hanging the test; the check
        // after the loop then fails instead.
        for (int frame = 0; frame < 120 && anim->IsPlaying(); ++frame) {
            h.Step();
            BuildDrawList(list);
            ASSERT_EQ(list.commands.size(), 1u);
            most = std::max(most, c.change(rest, list.commands[0]));
        }
        EXPECT_FALSE(anim->IsPlaying()) << c.trigger << " ends";
        // Frames may miss the exact peak, so less than the full amplitude is enough: Pop needs 200
        // * 0.15 * 0.8 = 24 of its 30, the others half, such as 30 of the hop's 60.
        EXPECT_GT(most, c.kind == TweenKind::Pop ? 200 * c.amplitude * 0.8f : c.amplitude * 0.5f) << c.trigger << " moved";
        h.Step();
        BuildDrawList(list);
        EXPECT_NEAR(list.commands[0].rect.x, rest.x, 1e-3f) << c.trigger << " back";
        EXPECT_NEAR(list.commands[0].rect.y, rest.y, 1e-3f) << c.trigger << " back";
        EXPECT_NEAR(list.commands[0].rect.width, rest.width, 1e-3f) << c.trigger << " back";
        EXPECT_NEAR(list.commands[0].rotation, 0, 1e-3f) << c.trigger << " back";
        // The tween must not leave part of its offset behind in the layout position either.
        EXPECT_NEAR(rt->anchoredPosition.x, restAnchored.x, 1e-3f) << c.trigger;
        EXPECT_NEAR(rt->anchoredPosition.y, restAnchored.y, 1e-3f) << c.trigger;
    }
}

TEST(AnimatorTest, TweenAddsToMovementOfAWorldObject) {
    Harness h;
    Animator* anim = nullptr;
    h.BuildScene([&](Scene&) {
        GameObject* g = GameObject::Create("Thing");
        g->transform->localPosition = {1, 1, 0};
        anim = g->AddComponent<Animator>();
        anim->AddTween("hop", TweenKind::Hop, 0.5f, 2);
    });
    anim->SetTrigger("hop");
    // Halfway through the 0.5 seconds the hop is near its top, about 1 + 2 = 3.
    h.StepSeconds(0.25);
    EXPECT_GT(anim->transform->localPosition.y, 2.5f);
    // If the tween put back a position saved at its start, this move would be lost; x has to end
    // at 1 + 3 = 4 while y returns to 1.
    anim->transform->localPosition.x += 3;  // moved by the game meanwhile
    h.StepSeconds(0.5);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(anim->transform->localPosition.x, 4, 1e-4f);
    EXPECT_NEAR(anim->transform->localPosition.y, 1, 1e-4f);
}

TEST(AnimatorTest, FadeOutHidesUntilStopped) {
    Harness h;
    Animator* anim = nullptr;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        Image* panel = MakeImage("Panel", canvas->gameObject, {}, {300, 300});
        MakeImage("Inside", panel->gameObject, {}, {100, 100});
        anim = panel->gameObject->AddComponent<Animator>();
        anim->AddTween("hide", TweenKind::FadeOut, 0.3f, 0);
    });
    std::vector<std::string> finished;
    anim->onTweenFinished.AddListener([&](const std::string& n) { finished.push_back(n); });
    anim->SetTrigger("hide");
    h.StepSeconds(0.15);
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    // Command 1 is the inner image, drawn after its panel. It has no animator of its own, so its
    // alpha shows that the fade reaches children.
    EXPECT_GT(list.commands[1].color.a, 0.2f);
    EXPECT_LT(list.commands[1].color.a, 0.8f) << "children fade with it";
    // At 0.45 seconds the 0.3 second fade is over, yet its effect holds: both images stay out of
    // the draw list until Stop, and the listener has heard the name once.
    h.StepSeconds(0.3);
    BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
    EXPECT_EQ(finished, (std::vector<std::string>{"hide"}));
    anim->Stop();
    BuildDrawList(list);
    EXPECT_EQ(list.commands.size(), 2u);
}

TEST(ParticleBurstTest, FliesOutAndFadesWithinItsLifetime) {
    Harness h;
    ParticleBurst* burst = nullptr;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        auto* at = testing::MakeUI("Stars", canvas->gameObject, {0, 0}, {10, 10});
        burst = at->gameObject->AddComponent<ParticleBurst>();
        burst->picture = "Icons/star";
        burst->count = 12;
    });
    burst->Play();
    h.StepSeconds(0.3);
    DrawList list;
    BuildDrawList(list);
    // All 12 particles must still be alive at 0.3 seconds, one draw command for each.
    ASSERT_EQ(list.commands.size(), 12u);
    float spread = 0;
    for (auto& c : list.commands) {
        EXPECT_EQ(c.image, "Icons/star");
        // Distance from the centre of the canvas, where the burst sits; the farthest particle
        // decides.
        spread = std::max(spread, (c.rect.center() - Vector2{540, 960}).Magnitude());
    }
    EXPECT_GT(spread, 50) << "they fly out";
    float early = list.commands[0].color.a;
    h.StepSeconds(0.4);
    BuildDrawList(list);
    ASSERT_FALSE(list.commands.empty());
    EXPECT_LT(list.commands[0].color.a, early) << "they fade";
    // 1.1 seconds in all. Some particles were still drawn at 0.7, so the burst has to end between
    // the two.
    h.StepSeconds(0.4);
    EXPECT_FALSE(burst->IsPlaying());
    BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
}  // namespace engine
