#pragma once
// Small builders for UI test scenes on the headless backend.
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace engine::testing {

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                          RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    GameObject* g = GameObject::Create(name);
    RectTransform::Ensure(g);
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->renderMode = mode;
    return c;
}

// A UI object at a point anchor (centre by default) of its parent, with its pivot there too.
inline RectTransform* MakeUI(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                             Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = RectTransform::Ensure(g);
    rt->Place(anchor, position, size);
    return rt;
}

inline Image* MakeImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                        bool raycastTarget = true) {
    auto* rt = MakeUI(name, parent, position, size);
    auto* img = rt->gameObject->AddComponent<Image>();
    img->raycastTarget = raycastTarget;
    return img;
}

// A button with an image, counting its clicks into *clicks.
inline Button* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int* clicks) {
    Image* img = MakeImage(name, parent, position, size);
    auto* b = img->gameObject->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

inline Camera* MakeCamera(float orthographicSize = 5, Vector3 position = {}) {
    GameObject* g = GameObject::Create("Main Camera");
    g->tag = "MainCamera";
    g->transform->localPosition = position;
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = orthographicSize;
    return cam;
}

// Screen point of the centre of the design canvas's point (x, y) at scale 1 on a 1080 x 1920 screen.
inline Vector2 DesignPoint(float x, float y) { return {540 + x, 960 + y}; }

}  // namespace engine::testing
