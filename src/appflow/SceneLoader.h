#pragma once
// A button that opens a scene through the navigation controller. A category button, named by its
// category number ("1", "2", …), also records that number as GameManager::difficulty.
#include <optional>
#include <string>

#include "engine/Component.h"

class SceneLoader : public engine::Component {
public:
    // Plain scene change with the selection sound.
    void LoadScene(const std::string& sceneName);
    // Records the category number (the button object's name) and changes scene. A name that is not a
    // decimal number changes nothing but the sound.
    void LoadSceneByName(const std::string& sceneName);

    // The category number a button name stands for, or none.
    static std::optional<int> CategoryNumber(const std::string& objectName);
};
