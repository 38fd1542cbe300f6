#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void emitLine(DrawList& list, const LineRenderer& line, const WalkState& s) {
    if (line.positionCount < 2) return;
    // World positions go through the camera even on a screen-space canvas.
    WalkState space = s;
    if (line.useWorldSpace && !space.camera) {
        space.camera = CanvasWalker::MainCamera();
        if (!space.camera) return;
        space.visual = {};
    }
    auto points = line.WorldPoints();
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Line;
    cmd.points.reserve(points.size() + 1);
    for (auto& p : points) cmd.points.push_back(space.ToScreenVisual(p));
    if (line.loop && cmd.points.size() > 2) cmd.points.push_back(cmd.points.front());
    float unit = line.useWorldSpace ? space.PixelsPerUnit() * space.visual.scale
                                    : CanvasWalker::PixelScale(*line.transform, space);
    cmd.width = line.startWidth * line.widthMultiplier * unit;
    cmd.startColor = line.startColor.WithAlpha(line.startColor.a * s.alpha);
    cmd.endColor = line.endColor.WithAlpha(line.endColor.a * s.alpha);
    cmd.color = cmd.startColor;
    if (cmd.startColor.a <= 0 && cmd.endColor.a <= 0) return;
    list.commands.push_back(std::move(cmd));
}

void emitParticles(DrawList& list, const ParticleBurst& burst, const WalkState& s) {
    if (!burst.IsPlaying()) return;
    const Transform* parent = burst.transform->Parent();
    Vector3 origin = burst.transform->localPosition;
    float unit = (parent ? std::abs(parent->LossyScale().y) : 1.f) * s.PixelsPerUnit() * s.visual.scale;
    for (auto& p : burst.Particles()) {
        float life = burst.lifetime > 0 ? p.age / burst.lifetime : 1;
        float alpha = p.color.a * s.alpha * (1 - life * life);
        if (alpha <= 0) continue;
        Vector3 local = origin + Vector3{p.position.x, p.position.y, 0};
        Vector2 c = s.ToScreenVisual(parent ? parent->TransformPoint(local) : local);
        float px = p.size * unit;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Image;
        cmd.rect = {c.x - px / 2, c.y - px / 2, px, px};
        cmd.rotation = p.rotation;
        cmd.image = burst.picture;
        cmd.color = p.color.WithAlpha(alpha);
        cmd.cornerRadius = burst.picture.empty() ? px / 2 : 0;
        cmd.preserveAspect = true;
        list.commands.push_back(std::move(cmd));
    }
}

}  // namespace

void BuildDrawList(DrawList& list) {
    list.commands.clear();
    list.screen = {Screen::Width(), Screen::Height()};
    Camera* cam = CanvasWalker::MainCamera();
    list.clearColor = cam ? cam->backgroundColor : Color::White();
    CanvasWalker::CameraScope scope;
    for (const DrawRoot& root : CanvasWalker::CollectDrawRoots()) {
        CanvasWalker::Walk(root, [&](GameObject* g, const WalkState& s) {
            for (auto& c : g->Components()) {
                Component* comp = c.get();
                unsigned kind = CanvasWalker::KindsOf(comp);
                if (!(kind & (CanvasWalker::kGraphic | CanvasWalker::kLine | CanvasWalker::kParticles))) continue;
                if (!comp->Enabled()) continue;
                if (kind & CanvasWalker::kGraphic) {
                    auto* graphic = static_cast<Graphic*>(comp);
                    if (!root.canvas) continue;
                    auto* rt = CanvasWalker::Find<RectTransform>(g, CanvasWalker::kRectTransform);
                    if (!rt || s.alpha <= 0) continue;
                    Rect rect;
                    float rotation;
                    CanvasWalker::ScreenQuad(*g->transform, rt->LocalRect(), s, rect, rotation);
                    graphic->Emit(list, rect, rotation, s.alpha, CanvasWalker::PixelScale(*g->transform, s));
                } else if (kind & CanvasWalker::kLine) {
                    if (root.item && root.item != comp) continue;
                    emitLine(list, *static_cast<LineRenderer*>(comp), s);
                } else {
                    if (root.item && root.item != comp) continue;
                    emitParticles(list, *static_cast<ParticleBurst*>(comp), s);
                }
            }
        });
    }
}

}  // namespace engine
