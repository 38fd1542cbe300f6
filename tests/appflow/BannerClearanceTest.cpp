// No tap target lies under the bottom banner: every screen is opened with the banner shown, as the scene
// loader shows it, and on each screen that keeps it every button, text field and board tile a finger can
// reach is clear of the strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadTestSupport.h"
#include "engine/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Selectable.h"
#include "interaction/entities/IEGround.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/entities/IEWall.h"

namespace {

using road_test::Game;

struct Target {
    std::string name;
    engine::Rect rect;  // on the screen
};

bool Under(const engine::GameObject* g, const engine::GameObject* root) {
    for (; g; g = g->Parent())
        if (g == root) return true;
    return false;
}

// What a finger can tap on the screen, apart from the banner itself and from whole-screen catch-alls.
std::vector<Target> TapTargets(const engine::GameObject* banner, engine::Vector2Int screen) {
    std::vector<Target> out;
    const float screenArea = float(screen.x) * float(screen.y);
    auto keep = [&](const engine::GameObject* g, engine::Rect r) {
        if (Under(g, banner) || r.width * r.height >= 0.9f * screenArea) return;
        out.push_back({g->name, r});
    };
    for (auto* s : engine::Engine::Get().FindObjectsOfType<engine::Selectable>()) {
        if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        if (auto* rt = s->gameObject->GetComponent<engine::RectTransform>())
            keep(s->gameObject, rt->GetScreenRect());
    }
    engine::Camera* cam = engine::Camera::Main();
    for (auto* c : engine::Engine::Get().FindObjectsOfType<engine::BoxCollider2D>()) {
        if (!cam || !c->IsActiveAndEnabled() || c->isTrigger) continue;
        // A floor, shelf or wall that things are put down on is no tap target.
        if (c->gameObject->GetComponent<IEGround>() || c->gameObject->GetComponent<IEGroundSurface>() ||
            c->gameObject->GetComponent<IEWall>())
            continue;
        const engine::Rect b = c->Bounds();
        const engine::Vector3 lo = cam->WorldToScreenPoint({b.x, b.y, 0});
        const engine::Vector3 hi = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
        keep(c->gameObject, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

struct Size {
    int width, height;
};

class BannerClearance : public ::testing::TestWithParam<Size> {};

TEST_P(BannerClearance, NoTapTargetUnderTheBanner) {
    int screensWithBanner = 0;
    RegisterGameScenes();
    for (const std::string& scene : engine::SceneManager::RegisteredScenes()) {
        SCOPED_TRACE(scene);
        engine::HarnessOptions o;
        o.screen = {GetParam().width, GetParam().height};
        Game game(o);
        game.Open(scene);
        game.h.StepSeconds(2);
        auto& ads = BrelkPlugin::Ads::AdService::Instance();
        ads.ShowBanner();
        game.h.Step(2);
        if (!ads.IsBannerShowing()) continue;  // a screen without the banner
        ++screensWithBanner;
        engine::GameObject* banner = ads.Banner();
        auto* strip = banner->transform->Find("Strip");
        ASSERT_NE(strip, nullptr);
        const engine::Rect band = strip->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect();
        for (const Target& t : TapTargets(banner, o.screen))
            EXPECT_FALSE(t.rect.Overlaps(band)) << scene << ": " << t.name << " reaches down to " << t.rect.y
                                                << ", the banner up to " << band.yMax();
    }
    EXPECT_GT(screensWithBanner, 15) << "the banner shows on most screens";
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerClearance, ::testing::Values(Size{1080, 1920}, Size{540, 960}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
