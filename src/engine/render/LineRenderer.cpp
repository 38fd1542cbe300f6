#include "engine/render/LineRenderer.h"

#include "engine/Transform.h"

namespace engine {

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
