#include "puzzle/FadingTrace.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"

FadingTrace* FadingTrace::Start(engine::GameObject* g) {
    if (!g) return nullptr;
    auto* fade = g->AddComponent<FadingTrace>();
    for (auto* line : g->GetComponentsInChildren<engine::LineRenderer>()) {
        Line l{engine::Ref<engine::LineRenderer>(line), {}};
        for (int i = 0; i < line->positionCount; ++i) l.points.push_back(line->GetPosition(i));
        line->startColor = line->endColor = fade->color;
        fade->lines_.push_back(std::move(l));
    }
    return fade;
}

float FadingTrace::Progress() const {
    return duration > 0 ? std::min(1.f, elapsed_ / duration) : 1.f;
}

void FadingTrace::Update() {
    if (done_) return;
    elapsed_ += engine::Time::DeltaTime();
    const float t = Progress();
    // Three soft swings, smaller and smaller, while the colour fades.
    const float offset = sway * (1 - t) * std::sin(t * 3 * 2 * 3.14159265f);
    for (auto& l : lines_) {
        if (!l.line) continue;
        for (size_t i = 0; i < l.points.size(); ++i)
            l.line->SetPosition(static_cast<int>(i), l.points[i] + engine::Vector3{offset, 0, 0});
        l.line->startColor = l.line->endColor = color.WithAlpha(color.a * (1 - t));
    }
    if (t >= 1) {
        done_ = true;
        engine::Destroy(gameObject);
    }
}
