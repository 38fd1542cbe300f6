/*
 * Looks over the loaded scenes as they stand and reports tap targets and labels whose shape would
 * trouble a player. Touch objects are collected first, then each canvas is walked in drawing
 * order, which gathers controls and blockers and checks texts on the way. Only after all walks are
 * the targets that cannot be pressed dropped, and the rest compared with each other, the minimum
 * size and the safe area. Geometry is kept in screen pixels, and each target's scale turns it into
 * design units for the messages.
 */
#include "support/ShapeCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneWalker.h"
#include "engine/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "interaction/entities/IObject.h"
#include "interaction/systems/IOScrollingObject.h"

namespace testsupport {
namespace {

using engine::Rect;
using engine::Vector2;

// Half a pixel of slack everywhere: rectangles that only touch, or meet at a rounded edge, are fine.
constexpr float kSlack = 0.5f;

// Something a player can press. A UI control counts only once reached is set, which takes a
// raycast graphic that leads to it; a world object is reached from the start.
struct Target {
    engine::GameObject* object = nullptr;
    Rect screen;         // pixels
    float scale = 1;     // pixels per unit
    size_t order = 0;    // place in the drawing walk (world objects before every canvas)
    bool world = false;  // a touch-framework object, drawn in the camera's world
    bool reached = false;
};

// A raycast graphic that belongs to no control: it swallows presses meant for what lies under it.
struct Blocker {
    Rect screen;
    size_t order = 0;
};

// Strings must be passed as C strings, since the values go straight to snprintf. Results longer
// than 511 characters are cut.
std::string Format(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string Units(const Rect& r, float scale) {
    return Format("(%.0f, %.0f, %.0f x %.0f)", r.x / scale, r.y / scale, r.width / scale, r.height / scale);
}

// The slack lets the inner rectangle stick out by half a pixel on each side and still count as
// contained.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Clamping gives rectangles that are apart a zero size: spans 0 to 10 and 20 to 30 yield x0 =
    // 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Strict: an object is not its own ancestor, and a null b has none.
bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* g = b ? b->Parent() : nullptr; g; g = g->Parent())
        if (g == a) return true;
    return false;
}

// Pixels per unit of a canvas of the game's design (1080 x 1920) on this screen.
float DesignScale() {
    const engine::Vector2Int screen{engine::Screen::Width(), engine::Screen::Height()};
    const Vector2 size = engine::Canvas::SizeFor({1080, 1920}, screen);
    return size.x > 0 ? static_cast<float>(screen.x) / size.x : 1.f;
}

float UnitsScale(engine::RectTransform* rt) {
    engine::Canvas* canvas = rt->GetCanvas();
    engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    // A world-space canvas, or none at all, has no pixel scale to use here, so the design's scale
    // stands in.
    if (root && root->renderMode != engine::RenderMode::WorldSpace && root->ScaleFactor() > 0)
        return root->ScaleFactor();
    return DesignScale();
}

std::string Quoted(const std::string& text) {
    // A text of 41 bytes keeps its first 37 plus three dots, 40 in all. Line breaks become spaces
    // below, so that a message stays on one line.
    std::string t = text.size() > 40 ? text.substr(0, 37) + "..." : text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return "\"" + t + "\"";
}

// Good for one Run: the lists only grow, and the result is moved out at the end.
class Checker {
public:
    Checker(engine::Engine& engine, const ShapeCheckOptions& options) : engine_(engine), options_(options) {}

    std::vector<ShapeProblem> Run() {
        engine::SceneWalker::CameraScope scope;
        CollectTouchObjects();
        for (const engine::DrawRoot& root : engine::SceneWalker::CollectRoots()) {
            engine::Canvas* canvas = engine::Canvas::OfRoot(root);
            if (!canvas) continue;
            // Taken from the root canvas, so nested canvases follow its setting.
            const bool raycasts = canvas->RootCanvas()->receivesRaycasts;
            engine::SceneWalker::Walk(root, [&](engine::GameObject* g, const engine::WalkState& s) {
                Visit(g, s, raycasts);
            });
        }
        // This has to wait for the end of all walks, because a blocker drawn later can still hide
        // a target found earlier.
        std::vector<Target> live;
        for (const Target& t : targets_)
            if (t.reached && !Hidden(t)) live.push_back(t);
        CheckOverlaps(live);
        for (const Target& t : live) CheckTarget(t);
        return std::move(problems_);
    }

private:
    void Add(ShapeProblemKind kind, const engine::GameObject* g, const std::string& what) {
        const std::string path = PathOf(g);
        problems_.push_back({kind, path, path + ": " + what});
    }

    // The touch framework's objects: each registered object's touch collider, through the main camera.
    void CollectTouchObjects() {
        engine::Camera* camera = engine::SceneWalker::MainCamera();
        if (!camera) return;
        const Rect screen{0, 0, float(engine::Screen::Width()), float(engine::Screen::Height())};
        for (IObject* o : engine_.FindObjectsOfType<IObject>()) {
            // The scroller takes what no object takes: the whole area, not a target.
            if (!o->Enabled() || !o->GetISystem() || engine::ComponentClass::Cast<IOScrollingObject>(o)) continue;
            engine::BoxCollider2D* box = o->TouchCollider();
            if (!box || !box->IsActiveAndEnabled()) continue;
            // Brings the collider up to date with its transform before the bounds are read.
            box->SyncTransform();
            const Rect b = box->Bounds();
            const Vector2 p0 = camera->WorldToScreenPoint({b.xMin(), b.yMin(), 0}).xy();
            const Vector2 p1 = camera->WorldToScreenPoint({b.xMax(), b.yMax(), 0}).xy();
            // Minimum and absolute value keep the rectangle upright whichever way the camera maps
            // the two corners.
            const Rect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
            // Objects off the screen are no targets. The clipped size serves this test only; the
            // full rectangle is stored, so a part beyond the edge can still be reported.
            if (Intersection(r, screen).width <= kSlack || Intersection(r, screen).height <= kSlack) continue;
            targets_.push_back({o->gameObject, r, DesignScale(), 0, true, true});
        }
    }

    void Visit(engine::GameObject* g, const engine::WalkState& s, bool raycasts) {
        // Counted before any early return and never reset between canvases, so orders compare
        // across all of them. The first object gets 1, leaving 0 to world objects.
        ++order_;
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (!rt || s.alpha <= 0.01f) return;
        bool raycastGraphic = false;
        for (const auto& c : g->Components()) {
            auto* graphic = engine::ComponentClass::Cast<engine::Graphic>(c.get());
            if (!graphic || !graphic->Enabled()) continue;
            if (graphic->raycastTarget) raycastGraphic = true;
            if (auto* text = engine::ComponentClass::Cast<engine::Text>(c.get())) CheckText(*text, *rt, s);
        }
        // Only the first enabled control of an object becomes a target. It is recorded before the
        // raycast graphic is dealt with below, since a control and its graphic often sit on the
        // same object and the lookup must find it.
        for (const auto& c : g->Components())
            if (auto* sel = engine::ComponentClass::Cast<engine::Selectable>(c.get()); sel && sel->Enabled()) {
                if (raycasts && s.blocksRaycasts) {
                    targets_.push_back({g, rt->GetScreenRect(), UnitsScale(rt), order_, false, false});
                    // An index rather than a pointer, as targets_ may reallocate while it grows.
                    byControl_.emplace_back(sel, targets_.size() - 1);
                }
                break;
            }
        if (!raycastGraphic || !raycasts || !s.blocksRaycasts) return;
        // A graphic that leads to a control makes that control reachable, even from a child
        // object. A graphic without one becomes a blocker.
        if (engine::Selectable* handler = engine::EventSystem::HandlerOf(g)) {
            for (auto& [control, index] : byControl_)
                if (control == handler) targets_[index].reached = true;
        } else {
            blockers_.push_back({rt->GetScreenRect(), order_});
        }
    }

    // A target is out of reach when a raycast target of no control, drawn above it, covers it whole (UI
    // over the world takes the press whatever it is).
    bool Hidden(const Target& t) const {
        // One blocker has to cover the target alone; two that each cover half leave it live.
        for (const Blocker& b : blockers_)
            if ((t.world || b.order > t.order) && Contains(b.screen, t.screen)) return true;
        // A reachable control hides a world object too. A control under another control is not
        // hidden, and the pair goes on to the overlap check.
        if (t.world)
            for (const Target& other : targets_)
                if (!other.world && other.reached && Contains(other.screen, t.screen)) return true;
        return false;
    }

    void CheckText(const engine::Text& text, engine::RectTransform& rt, const engine::WalkState& s) {
        if (text.text.empty() || text.color.a <= 0.01f) return;
        const float scale = engine::SceneWalker::PixelScale(*text.gameObject->transform, s);
        // Written as a negation so that a NaN scale is turned away as well.
        if (!(scale > 0)) return;
        const Vector2 box = rt.Size() * scale;
        auto runs = text.Runs();
        if (runs.empty()) return;
        const engine::TextFit fit = text.FitIn(box, scale);
        // Runs are measured in pixels like the box: size 40 at scale 0.5 and fit factor 0.9
        // becomes 18. The message divides by the scale again to speak in units.
        for (auto& r : runs) r.size *= scale * fit.factor;
        const engine::TextLayoutResult laid = engine::TextLayout::Lay(runs, text.font, box.x, fit.wrap,
                                                                      engine::TextLayout::CurrentMeasurer());
        // Without any font there is no measurement to judge by, so nothing is reported.
        if (!laid.anyFont || laid.Fits(box)) return;
        Add(ShapeProblemKind::TextOverflow, text.gameObject,
            Format("text %s takes %.0f x %.0f units at size %.0f, its rectangle is %.0f x %.0f",
                   Quoted(text.PlainText()).c_str(), laid.width / scale, laid.inkHeight / scale,
                   text.fontSize * fit.factor, box.x / scale, box.y / scale));
    }

    void CheckOverlaps(const std::vector<Target>& live) {
        // Starting j after i reports each pair once, under the target that comes first in the
        // list, with the overlap in that target's units.
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                const Target &a = live[i], &b = live[j];
                const Rect both = Intersection(a.screen, b.screen);
                if (both.width <= kSlack || both.height <= kSlack) continue;
                // A control lying wholly inside its ancestor's target, like a close button on a
                // pressable card, is accepted. If it sticks out, the pair is reported.
                if ((IsAncestor(a.object, b.object) && Contains(a.screen, b.screen)) ||
                    (IsAncestor(b.object, a.object) && Contains(b.screen, a.screen)))
                    continue;
                Add(ShapeProblemKind::Overlap, a.object,
                    Format("tap target overlaps %s by %.0f x %.0f units (this at %s, that at %s)",
                           PathOf(b.object).c_str(), both.width / a.scale, both.height / a.scale,
                           Units(a.screen, a.scale).c_str(), Units(b.screen, b.scale).c_str()));
            }
    }

    void CheckTarget(const Target& t) {
        const float w = t.screen.width / t.scale, h = t.screen.height / t.scale;
        // Here the slack counts in units, not pixels: with a minimum of 100, a side of 99.5 passes
        // and one of 99 fails.
        if (w < options_.minTargetUnits - kSlack || h < options_.minTargetUnits - kSlack)
            Add(ShapeProblemKind::TooSmall, t.object,
                Format("tap target is %.0f x %.0f units, under the %.0f x %.0f minimum", w, h,
                       options_.minTargetUnits, options_.minTargetUnits));
        const Rect safe = engine::Screen::SafeArea();
        // How far each side passes the safe area, positive when outside: a right edge at 1100
        // against a safe edge at 1080 gives 20 pixels, or 10 units at scale 2. The order must
        // match kSides.
        const float out[4] = {safe.xMin() - t.screen.xMin(), t.screen.xMax() - safe.xMax(),
                              t.screen.yMax() - safe.yMax(), safe.yMin() - t.screen.yMin()};
        static const char* const kSides[4] = {"left", "right", "top", "bottom"};
        std::string sides;
        for (int k = 0; k < 4; ++k)
            if (out[k] > kSlack)
                sides += Format("%s%.0f units past the %s", sides.empty() ? "" : ", ", out[k] / t.scale, kSides[k]);
        if (!sides.empty())
            Add(ShapeProblemKind::OutsideSafeArea, t.object,
                Format("tap target %s reaches out of the safe area %s: %s", Units(t.screen, t.scale).c_str(),
                       Units(safe, t.scale).c_str(), sides.c_str()));
    }

    engine::Engine& engine_;
    ShapeCheckOptions options_;
    size_t order_ = 0;
    std::vector<Target> targets_;
    // Each recorded control with its place in targets_, for marking it reached when one of its
    // graphics turns up.
    std::vector<std::pair<engine::Selectable*, size_t>> byControl_;
    std::vector<Blocker> blockers_;
    std::vector<ShapeProblem> problems_;
};

}  // namespace

std::vector<ShapeProblem> CheckShape(engine::Harness& harness, const ShapeCheckOptions& options) {
    // Labels fit as the game draws them: in its fonts, not the headless estimate.
    if (!harness.Backend().Measurer()) harness.Backend().SetMeasurer(engine::Harness::DrawingFonts());
    return Checker(harness.GetEngine(), options).Run();
}

// One line per problem; an empty string when there are none, which suits an assertion message.
std::string Describe(const std::vector<ShapeProblem>& problems) {
    std::string out;
    for (const ShapeProblem& p : problems) out += std::string(KindName(p.kind)) + ": " + p.message + "\n";
    return out;
}

std::string PathOf(const engine::GameObject* object) {
    std::string path;
    // Climbs from the object to its root, putting each parent in front: Play under Menu gives
    // Menu/Play. A null object gives an empty path.
    for (const engine::GameObject* g = object; g; g = g->Parent()) path = g->name + (path.empty() ? "" : "/" + path);
    return path;
}

const char* KindName(ShapeProblemKind kind) {
    switch (kind) {
        case ShapeProblemKind::Overlap: return "overlap";
        case ShapeProblemKind::TextOverflow: return "text overflow";
        case ShapeProblemKind::TooSmall: return "small target";
        case ShapeProblemKind::OutsideSafeArea: return "outside the safe area";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

}  // namespace testsupport
