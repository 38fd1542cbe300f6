#include "engine/render/LineRenderer.h"

#include <utility>

#include "engine/DrawRegistry.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/backend/DrawList.h"

namespace engine {
namespace {

void drawLine(const Component& c, DrawList& list, const WalkState& s) {
    const auto& line = static_cast<const LineRenderer&>(c);
    if (line.positionCount < 2) return;
    // World positions go through the camera even on a screen-space canvas.
    WalkState space = s;
    if (line.useWorldSpace && !space.camera) {
        space.camera = SceneWalker::MainCamera();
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
                                    : SceneWalker::PixelScale(*line.transform, space);
    cmd.width = line.startWidth * line.widthMultiplier * unit;
    cmd.startColor = line.startColor.WithAlpha(line.startColor.a * s.alpha);
    cmd.endColor = line.endColor.WithAlpha(line.endColor.a * s.alpha);
    cmd.color = cmd.startColor;
    if (cmd.startColor.a <= 0 && cmd.endColor.a <= 0) return;
    list.commands.push_back(std::move(cmd));
}

// Outside any canvas a line is drawn on its own in the camera's world, by sortingOrder.
const DrawKind kLineKind{
    .name = "LineRenderer",
    .matches = DrawKind::Is<LineRenderer>,
    .root = DrawKind::Root::Item,
    .sortingOrder = [](const Component& c) { return static_cast<const LineRenderer&>(c).sortingOrder; },
    .draw = drawLine,
};

}  // namespace

LineRenderer::LineRenderer() {
    DrawRegistry::Add(kLineKind);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0) return;
    if (index >= positionCount) positionCount = index + 1;
    if (static_cast<int>(positions_.size()) <= index) positions_.resize(index + 1);
    positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount || index >= static_cast<int>(positions_.size())) return {};
    return positions_[index];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
    positionCount = static_cast<int>(positions.size());
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> out;
    int n = positionCount > 0 ? positionCount : 0;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        Vector3 p = GetPosition(i);
        out.push_back(useWorldSpace || !transform ? p : transform->TransformPoint(p));
    }
    return out;
}

}  // namespace engine
