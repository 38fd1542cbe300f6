#pragma once
// Checks the layout of the running scenes on the current screen, the way a child's finger and eye meet it:
//   - two tap targets that overlap on the screen (a finger cannot tell them apart);
//   - a label whose laid-out text does not fit its rectangle (it runs out of its box);
//   - a tap target smaller than the minimum (140 x 140 units) or reaching out of the safe area.
//
// Tap targets are the UI's Selectables (buttons, toggles, input fields) that a press can reach: visible
// (alpha above nothing), under canvases and canvas groups that take raycasts, with a raycast target of
// theirs on them or below them, and not hidden behind a blocker (a raycast target drawn above them that
// belongs to no control, such as a modal panel's dimmed blocker or the panel's own card); and the touch
// framework's objects (IObject) registered with a system, by their touch colliders, while on the screen
// (not its scroller, which takes every press no object takes).
// A target that lies wholly inside another that is its own ancestor or child is not an overlap.
//
// Text is measured in the fonts the game draws with: a harness made without them (HarnessOptions::
// drawingFonts) is given them at the check, so make it with them where a screen measures text as it is
// built.
//
// Units are screen pixels divided by the target's root canvas's ScaleFactor() (for world objects, by the
// scale a 1080 x 1920 screen-space canvas has on this screen). Each problem names the object by its path
// (its ancestors' names from the scene root, joined by "/") and gives the numbers.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/Harness.h"

namespace testsupport {

enum class ShapeProblemKind { Overlap, TextOverflow, TooSmall, OutsideSafeArea };

struct ShapeProblem {
    ShapeProblemKind kind;
    std::string path;     // the object the problem is about (for an overlap, the first of the two)
    std::string message;  // the whole readable line: path, what is wrong, the numbers
};

struct ShapeCheckOptions {
    float minTargetUnits = 140;
};

// The problems of the scenes the harness's engine is running, as laid out now (step a frame after a
// change of screen before checking).
std::vector<ShapeProblem> CheckShape(engine::Harness& harness, const ShapeCheckOptions& options = {});

// One problem a line, for a test's message; "" when there are none.
std::string Describe(const std::vector<ShapeProblem>& problems);

// An object's ancestors' names and its own, from its scene root, joined by "/".
std::string PathOf(const engine::GameObject* object);

const char* KindName(ShapeProblemKind kind);

}  // namespace testsupport
