#pragma once
#include <string>

namespace engine {
class Transform;
}

namespace BrelkPlugin {

class TransformExtension {
public:
    // The object named aName (or at the path of names aName) below aParent: a direct child first, then
    // below each child in order, the first hit winning. nullptr when nothing matches.
    static engine::Transform* FindDeepChild(engine::Transform* aParent, const std::string& aName);
};

}  // namespace BrelkPlugin
