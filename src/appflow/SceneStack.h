#pragma once
// The history of the screens the child has moved through: a last-in, first-out stack of scene names.
// Reading the top of an empty stack is a fault of the caller: it is logged and gives an empty name.
#include <string>
#include <vector>

class SceneStack {
public:
    int Count() const { return static_cast<int>(sceneNames.size()); }
    void Push(const std::string& sceneName);
    // Removes and returns the top.
    std::string Pop();
    // The top, left in place.
    std::string Peek() const;
    // Bottom first.
    const std::vector<std::string>& Entries() const { return sceneNames; }
    void Clear() { sceneNames.clear(); }

private:
    std::vector<std::string> sceneNames;
};
