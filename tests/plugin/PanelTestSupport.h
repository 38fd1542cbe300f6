#pragma once
// Shared by the tests of the plugin's panels: presses on a panel's controls where a finger would press
// them, and the parental gate answered (or closed) through its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace plugintest {

// The gates on the screen.
inline std::vector<BrelkPlugin::UI::Parentalgate::ParentalGate*> OpenGates(engine::Harness& h) {
    std::vector<BrelkPlugin::UI::Parentalgate::ParentalGate*> out;
    for (auto* g : h.GetEngine().FindObjectsOfType<BrelkPlugin::UI::Parentalgate::ParentalGate>())
        if (!g->gameObject->IsPendingDestroy()) out.push_back(g);
    return out;
}

// Presses and releases on the centre of an object's rectangle.
inline void TapObject(engine::Harness& h, engine::GameObject* g) {
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->ActiveInHierarchy()) << g->name << " is hidden";
    h.Tap(g->GetComponent<engine::RectTransform>()->GetScreenRect().center());
}

// The object at a path below root.
inline engine::GameObject* Below(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform->Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject : nullptr;
}

enum class GateAnswer { Right, Wrong, Close };

// Answers the one open gate through its keys (a wrong answer is followed by Close, as a child who
// can't answer would leave it) and lets the gate finish.
inline void AnswerGate(engine::Harness& h, GateAnswer answer) {
    auto gates = OpenGates(h);
    ASSERT_EQ(gates.size(), 1u) << "one parental gate is open";
    auto* gate = gates.front();
    engine::GameObject* root = gate->gameObject;
    if (answer == GateAnswer::Close) {
        TapObject(h, Below(root, "Panel/Close"));
    } else {
        std::string typed = gate->answer;
        if (answer == GateAnswer::Wrong) typed = std::string(typed.size(), typed[0] == '9' ? '8' : '9');
        for (char c : typed) TapObject(h, Below(root, std::string("Panel/Keys/") + c));
        h.StepSeconds(1.2);
        if (answer == GateAnswer::Wrong) {
            h.StepSeconds(1.0);
            TapObject(h, Below(root, "Panel/Close"));
        }
    }
    h.Step(2);
}

}  // namespace plugintest
