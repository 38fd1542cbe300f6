#pragma once
// The credits: one long block of rich text that scrolls up by itself (0.01 world units a frame while no
// finger is down), can be dragged with a finger (CreditsScroller), and wraps around endlessly: once the
// whole text has left the view at one edge it comes back in at the other.
//
// The text says what the game is, what it keeps on the device, a disclaimer, and who made the fonts,
// pictures, voices and libraries it is built from, with their licences: that part is read from the
// credits file that travels with the media ("CREDITS.md"), the one record of them.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

class Credits : public engine::Component {
public:
    // World units moved up each frame without a finger down.
    static constexpr float AUTO_SCROLL = 0.01f;
    // Text units per world unit.
    static constexpr float TEXT_UNITS = 100;

    engine::Ref<engine::Camera> camera;
    // Copied to make the text object; it holds a Text (on a world-space canvas scaled to text units).
    engine::Ref<engine::GameObject> textTemplate;
    engine::Ref<engine::Text> text;
    float bottomLimit = 0, topLimit = 0;

    void OnDrag(float dy);
    void Move(float dy);

    // The whole content.
    static std::string BuildContent();
    // The credits of the fonts, pictures, voices and libraries, from the text of the credits file.
    static std::string FromCreditsFile(const std::string& markdown);
    // The text's extent around its object, in text units: it hangs below the object's origin.
    float BoundsMinY() const { return -textHeight_; }
    float BoundsMaxY() const { return 0; }

protected:
    void Start() override;
    void Update() override;

private:
    float MeasureHeight() const;
    float textHeight_ = 0;
};
