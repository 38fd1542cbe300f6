#pragma once
// The building blocks of the road's screens (splash, home, mode choice, category and level choices) on
// the 1080 x 1920 portrait design: big picture buttons (never smaller than 140 x 140), labels in the
// reading font, a soft background and a header in the colour of the screen's mode family.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace road {

// Dark ink on light colours (contrast well above 4.5 : 1 on every family colour).
inline constexpr engine::Color kInk = engine::Color::FromHex(0x263238);
// The space the bottom banner takes; screens keep their buttons above it.
inline constexpr float kBannerSpace = 110;
inline constexpr float kHeaderHeight = 210;
// Nothing a finger taps is smaller than this on either side.
inline constexpr float kMinTarget = 140;

// The colour of a mode family (the scene loader's table), and a light tint of it for backgrounds.
engine::Color FamilyColor(int family);
engine::Color Tint(engine::Color c, float towardsWhite);

// A label of the road's screens: centred, in the ink, shrinking down to 60 % of its size to fit.
engine::Text* AddText(engine::GameObject* g, const std::string& text, float size, bool bold = false,
                      engine::Color color = kInk);
// The same label in the game's language: the localization table's entry id, english where the table has
// none (a LocalizedLabel: it follows a change of language at once).
engine::Text* AddLocalizedText(engine::GameObject* g, const std::string& id, const std::string& english, float size,
                               bool bold = false, engine::Color color = kInk);

// The scene's camera, clearing to the screen's soft background colour.
void MakeCamera(int family);
// A screen-space canvas filling the screen.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// The soft background: a light tint of the family colour with a few large, pale bubbles (hanging from
// the canvas's corners and edges), or without them.
void MakeBackground(engine::GameObject* canvas, int family, bool bubbles = true);
// The background's bubbles alone, on parent (over a picture drawn on the plain background).
void AddBubbles(engine::GameObject* parent);
// A panel filling the canvas, fitted to the platform's safe area (SafeAreaSetter): what hangs from its
// edges stays clear of notches and system bars.
engine::GameObject* MakeSafePanel(engine::GameObject* canvas, const std::string& name);
// How far the unsafe borders reach in from each edge of the screen, in the units of a screen-space canvas
// of that reference (which fills the screen, turned on a landscape one unless turns is false: see
// engine::Canvas::SizeFor); all 0 without unsafe borders.
struct SafeInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};
SafeInsets DesignSafeInsets(engine::Vector2 design = {1080, 1920}, bool turns = true);
// The header band in the family colour with the screen's title (and a picture beside it); with a titleId,
// the title is that entry of the localization table (title where it has none).
engine::GameObject* MakeHeader(engine::GameObject* canvas, int family, const std::string& title,
                               const std::string& picture = "", const std::string& titleId = "");
// Stretches g (placed at the top or bottom of its parent) across its parent's width, height units high.
void SpanWidth(engine::GameObject* g, float height);
// Moves g within its anchors: a new position and size (layouts made again on a change of shape).
void Move(engine::GameObject* g, engine::Vector2 position, engine::Vector2 size);
// A round button: a disc with a picture on it; the disc takes the clicks.
engine::GameObject* RoundButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                engine::Vector2 position, float size, const std::string& icon,
                                engine::Color disc = engine::Color::FromHex(0xFFFFFF, 0.9f));
// An Animator with the built-in tweens the road's screens use: "tapped" (pop), "selectionScreen" and
// "hello" (hop).
engine::Animator* AddTweens(engine::GameObject* g);
// The mascot, a friendly owl that greets the child with a hop when the screen opens.
engine::GameObject* MakeMascot(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position,
                               float size);

}  // namespace road
