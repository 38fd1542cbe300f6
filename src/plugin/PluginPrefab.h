#pragma once
// Builds the service plugin's scene object the way the first scene of the app carries it: the
// resources (the localization table and the hidden panel templates), then the manager.
#include <string>

namespace engine {
class GameObject;
}

namespace BrelkPlugin {

class PluginPrefab {
public:
    // The plugin object; in a scene being built, its start-up runs when the build has finished.
    static engine::GameObject* Create(const std::string& name = "BrelkPlugin");
    // The plugin object there is (the live manager's, or one made earlier in the same scene build that
    // has not started yet), else a new one. For screens opened straight from the command line.
    static engine::GameObject* Ensure();
};

}  // namespace BrelkPlugin
