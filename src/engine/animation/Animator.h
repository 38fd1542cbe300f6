#pragma once
// Named triggers that play small built-in tweens on the object: SetTrigger("wrong") plays the tween added
// for "wrong". The tweens move the object's Transform (added to whatever else moves it) and always bring it
// back to where it was; fades multiply the alpha of everything drawn below the object.
//
//   Pop     scale up by amplitude (0.15 = 15 %) and back, with an overshoot
//   Shake   side to side by amplitude units, dying away
//   Hop     up by amplitude units and down, landing with a small squash
//   Dance   sway by amplitude degrees with little hops
//   Wiggle  rock by amplitude degrees
//   Pulse   scale up and down by amplitude, smoothly
//   FadeOut alpha to 0 (stays faded until another trigger or Stop)
//   FadeIn  alpha from 0 to 1
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Signal.h"

namespace engine {

enum class TweenKind { Pop, Shake, Hop, Dance, Wiggle, Pulse, FadeOut, FadeIn };

struct TweenSpec {
    std::string trigger;
    TweenKind kind = TweenKind::Pop;
    float duration = 0.2f;
    float amplitude = 0.15f;
};

class Animator : public Component {
public:
    ENGINE_CLONEABLE(Animator)
    Animator();

    // Playback speed (1: the tweens' own durations).
    float speed = 1;
    // Called with the trigger's name when its tween ends.
    Signal<const std::string&> onTweenFinished;

    void AddTween(const std::string& trigger, TweenKind kind, float duration, float amplitude);
    bool HasTrigger(const std::string& trigger) const;
    const std::vector<TweenSpec>& Tweens() const { return tweens_; }

    // Starts the trigger's tween (restarting it, or replacing the one playing). Unknown names are ignored.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsPlaying() const { return current_ >= 0; }
    // The trigger playing, empty when none.
    std::string CurrentTrigger() const;
    // Ends the tween at once, back at rest (a fade-out is undone).
    void Stop();

    // The alpha multiplied into what is drawn below this object.
    float VisualAlpha() const { return alpha_; }

    // Sets the tween to t seconds after its start (for tests and tools).
    void Sample(float t);

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Offset {
        Vector3 position;
        float rotation = 0;
        Vector3 scale = Vector3::One();
    };
    void Apply(const Offset& o);
    Offset Evaluate(const TweenSpec& tween, float t, float& alpha) const;

    std::vector<TweenSpec> tweens_;
    int current_ = -1;
    float elapsed_ = 0;
    Offset applied_;
    float alpha_ = 1;
};

}  // namespace engine
