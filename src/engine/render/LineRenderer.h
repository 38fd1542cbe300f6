#pragma once
// A line through positionCount points: in world units (useWorldSpace) or in the object's own units, with
// a width and colour blended from start to end. Drawn in hierarchy order inside a canvas, or in the
// camera's pass by sortingOrder outside any canvas.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    ENGINE_CLONEABLE(LineRenderer)
    LineRenderer();

    bool useWorldSpace = true;
    int positionCount = 0;
    float startWidth = 0.1f;  // in the units of the positions
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
    int sortingOrder = 0;

    // Sets point i, growing positionCount when needed.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    int GetPositionCount() const { return positionCount; }

    // The points in the world of its canvas (or in world units when outside any canvas or useWorldSpace).
    std::vector<Vector3> WorldPoints() const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
