#pragma once
// The gentle "not a word" of a board: the lines of a wrong drag turn a soft grey, sway a little from side
// to side and fade out, then their object goes. Added to the object that carries the lines (a line, or
// the group of a zigzag trace's segments).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class LineRenderer;
}

class FadingTrace : public engine::Component {
public:
    ENGINE_CLONEABLE(FadingTrace)
    float duration = 0.5f;  // seconds
    float sway = 10;        // world units, at the start, easing to none
    engine::Color color = engine::Color::FromHex(0x8D99A6, 0.8f);

    // Hands the lines under g to a fading trace (g's own LineRenderer included); g goes when it is over.
    static FadingTrace* Start(engine::GameObject* g);
    // How far it has got, 0 to 1.
    float Progress() const;

protected:
    void Update() override;

private:
    struct Line {
        engine::Ref<engine::LineRenderer> line;
        std::vector<engine::Vector3> points;
    };
    std::vector<Line> lines_;
    float elapsed_ = 0;
    bool done_ = false;
};
