#pragma once
// The parental gates open on the screen, and answering them as a grown-up or closing them as a child.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace plugintest {

inline std::vector<BrelkPlugin::UI::Parentalgate::ParentalGate*> OpenGates() {
    return engine::Engine::Current()->FindObjectsOfType<BrelkPlugin::UI::Parentalgate::ParentalGate>();
}

// Types the right answer into the one open gate (false when there is not exactly one).
inline bool PassGate() {
    auto gates = OpenGates();
    if (gates.size() != 1) return false;
    for (char digit : gates[0]->answer) gates[0]->ButtonPressed(std::string(1, digit));
    return true;
}

inline bool CloseGate() {
    auto gates = OpenGates();
    if (gates.size() != 1) return false;
    gates[0]->Exit();
    return true;
}

}  // namespace plugintest
