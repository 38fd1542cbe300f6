/*
 * Plays named tweens by adding a temporary offset to the object's transform and taking it away
 * again. SetTrigger picks a tween by its index in tweens_, Update advances the elapsed time
 * through Sample, Evaluate turns that time into an offset and an alpha, and Apply writes the
 * offset to the transform. applied_ holds the offset already in the transform, so each step
 * changes only the difference. The alpha takes another path: the registered draw kind multiplies
 * it in while the scene is drawn.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneWalker.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// A fade multiplies the alpha of everything drawn below the object.
void applyFade(Component& c, WalkState& s, bool /*pressLook*/) {
    s.alpha *= static_cast<const Animator&>(c).VisualAlpha();
}

const DrawKind kAnimatorKind{
    .name = "Animator",
    .matches = DrawKind::Is<Animator>,
    .modify = applyFade,
};

}  // namespace

Animator::Animator() {
    DrawRegistry::Add(kAnimatorKind);
}

void Animator::AddTween(const std::string& trigger, TweenKind kind, float duration, float amplitude) {
    // Replacing in place keeps the indexes stable, so current_ still points at the same trigger
    // while a tween plays.
    for (auto& t : tweens_)
        if (t.trigger == trigger) {
            t = {trigger, kind, duration, amplitude};
            return;
        }
    tweens_.push_back({trigger, kind, duration, amplitude});
}

bool Animator::HasTrigger(const std::string& trigger) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenSpec& t) { return t.trigger == trigger; });
}

std::string Animator::CurrentTrigger() const { return current_ >= 0 ? tweens_[current_].trigger : std::string(); }

void Animator::SetTrigger(const std::string& trigger) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].trigger != trigger) continue;
        current_ = static_cast<int>(i);
        elapsed_ = 0;
        // Shows the first pose at once rather than at the next Update. A tween of zero duration
        // ends right here, so its listeners run inside SetTrigger.
        Sample(0);
        return;
    }
}

void Animator::ResetTrigger(const std::string& trigger) {
    if (current_ >= 0 && tweens_[current_].trigger == trigger) Stop();
}

void Animator::Stop() {
    Apply(Offset{});
    alpha_ = 1;
    current_ = -1;
    elapsed_ = 0;
}

void Animator::OnDisable() {
    // A finished fade-out has no current tween but still holds alpha 0, hence the second test.
    if (current_ >= 0 || alpha_ != 1) Stop();
}

Animator::Offset Animator::Evaluate(const TweenSpec& tween, float t, float& alpha) const {
    Offset o;
    alpha = 1;
    float u = tween.duration > 0 ? std::clamp(t / tween.duration, 0.f, 1.f) : 1.f;
    float a = tween.amplitude;
    switch (tween.kind) {
        case TweenKind::Pop: {
            // Up to 1 + a at a third, a small dip below 1 near the end, settling at 1.
            float f = std::sin(1.5f * kPi * u) * (1 - u) * 1.5f;
            // At u = 1/3 the sine is 1 and the factor 1.5 cancels the remaining 2/3, so amplitude
            // 0.15 gives a scale of 1.15.
            o.scale = {1 + a * f, 1 + a * f, 1};
            break;
        }
        case TweenKind::Shake:
            o.position.x = a * std::sin(2 * kPi * 4 * u) * (1 - u);
            break;
        case TweenKind::Hop: {
            o.position.y = a * std::sin(kPi * u);
            // A small squash as it lands.
            float land = u > 0.8f ? std::sin((u - 0.8f) / 0.2f * kPi) : 0.f;
            o.scale = {1 + 0.06f * land, 1 - 0.06f * land, 1};
            break;
        }
        case TweenKind::Dance: {
            float envelope = std::sin(kPi * u);
            o.rotation = a * std::sin(2 * kPi * 2 * u) * envelope;
            // The absolute value turns two sways into four hops, and the envelope is 0 at both
            // ends, so the dance starts and stops at rest.
            o.position.y = std::abs(std::sin(2 * kPi * 2 * u)) * a * envelope;
            break;
        }
        case TweenKind::Wiggle:
            o.rotation = a * std::sin(2 * kPi * 3 * u) * (1 - u);
            break;
        case TweenKind::Pulse: {
            float s = std::sin(kPi * u);
            o.scale = {1 + a * s * s, 1 + a * s * s, 1};
            break;
        }
        case TweenKind::FadeOut:
            alpha = 1 - u;
            break;
        case TweenKind::FadeIn:
            alpha = u;
            break;
    }
    return o;
}

void Animator::Apply(const Offset& o) {
    if (!transform) return;
    if (auto* rt = gameObject->GetComponent<RectTransform>()) {
        rt->SetTweenOffset(o.position.xy());
    } else {
        // Adding only the change since the last call keeps movement made by other code in the
        // meantime.
        transform->localPosition += o.position - applied_.position;
    }
    transform->localRotation += o.rotation - applied_.rotation;
    // Scale combines by multiplication: going from 1 to 1.15 multiplies by 1.15, and going back
    // divides by it. A previous scale near 0 is not divided by.
    auto ratio = [](float now, float before) { return std::abs(before) < 1e-6f ? now : now / before; };
    transform->localScale.x *= ratio(o.scale.x, applied_.scale.x);
    transform->localScale.y *= ratio(o.scale.y, applied_.scale.y);
    applied_ = o;
}

void Animator::Sample(float t) {
    if (current_ < 0) return;
    elapsed_ = t;
    const TweenSpec& tween = tweens_[current_];
    if (t >= tween.duration) {
        // Copied because a listener may add tweens, which can reallocate the vector that tween
        // refers to.
        std::string name = tween.trigger;
        bool fadedOut = tween.kind == TweenKind::FadeOut;
        Apply(Offset{});
        alpha_ = fadedOut ? 0.f : 1.f;
        // Cleared before the listeners run, so one of them can start another trigger without
        // having it overwritten here.
        current_ = -1;
        onTweenFinished.Invoke(name);
        return;
    }
    float alpha = 1;
    Offset o = Evaluate(tween, t, alpha);
    Apply(o);
    alpha_ = alpha;
}

void Animator::Update() {
    if (current_ < 0) return;
    Sample(elapsed_ + Time::DeltaTime() * speed);
}

}  // namespace engine
