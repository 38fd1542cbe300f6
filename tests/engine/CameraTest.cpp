// The main camera: the enabled camera tagged "MainCamera", else the first enabled one. A camera that goes
// (destroyed with its object, its parent or its scene, deactivated, disabled) is never returned again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/Harness.h"

namespace engine {
namespace {

struct Cameras {
    Camera* main = nullptr;   // tagged, under a parent
    Camera* other = nullptr;  // untagged, kept across scene loads
};

struct GoneCase {
    const char* name;
    std::function<void(Cameras&)> makeGo;
    std::function<void(Cameras&)> bringBack;  // empty when the camera is gone for good
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraGoes : public ::testing::TestWithParam<GoneCase> {};

TEST_P(CameraGoes, IsNoLongerTheMainCamera) {
    const auto& tc = GetParam();
    Harness h;
    Cameras cams;
    h.BuildScene([&](Scene&) {
        GameObject* keeper = GameObject::Create("Keeper");
        cams.other = keeper->AddComponent<Camera>();
        DontDestroyOnLoad(keeper);
        GameObject* rig = GameObject::Create("Rig");
        GameObject* g = GameObject::Create("Main Camera", rig);
        g->tag = "MainCamera";
        cams.main = g->AddComponent<Camera>();
    });
    ASSERT_EQ(Camera::Main(), cams.main);
    tc.makeGo(cams);
    h.Step();
    EXPECT_EQ(Camera::Main(), cams.other);
    if (tc.bringBack) {
        tc.bringBack(cams);
        h.Step();
        EXPECT_EQ(Camera::Main(), cams.main);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CameraGoes,
    ::testing::Values(
        GoneCase{"ObjectDestroyed", [](Cameras& c) { Destroy(c.main->gameObject); }, nullptr},
        GoneCase{"ComponentDestroyed", [](Cameras& c) { Destroy(c.main); }, nullptr},
        GoneCase{"ParentDestroyed", [](Cameras& c) { Destroy(c.main->gameObject->Parent()); }, nullptr},
        GoneCase{"SceneReplaced",
                 [](Cameras&) {
                     SceneManager::RegisterScene("CameraTest.Empty", [](Scene&) {});
                     SceneManager::LoadScene("CameraTest.Empty");
                 },
                 nullptr},
        GoneCase{"ObjectDeactivated", [](Cameras& c) { c.main->gameObject->SetActive(false); },
                 [](Cameras& c) { c.main->gameObject->SetActive(true); }},
        GoneCase{"ParentDeactivated", [](Cameras& c) { c.main->gameObject->Parent()->SetActive(false); },
                 [](Cameras& c) { c.main->gameObject->Parent()->SetActive(true); }},
        GoneCase{"Disabled", [](Cameras& c) { c.main->SetEnabled(false); },
                 [](Cameras& c) { c.main->SetEnabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
