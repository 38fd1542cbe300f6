#pragma once
// Gives the Text of its object the entry of the localization table in the game's language when the
// screen starts (the service plugin reads its table when it starts, after the first screen is built), or
// the default text when the table has no such entry; "{0}", "{1}", ... in the text take values. While its
// object is active it listens for a change of the game's language (PluginManager::LanguageChanged) and
// shows the text again in the new language at once.
#include <string>
#include <vector>

#include "engine/Component.h"

class LocalizedLabel : public engine::Component {
public:
    std::string id;
    std::string defValue;
    std::vector<std::string> values;

    // Adds the component to a Text's object, with the default already shown.
    static LocalizedLabel* Add(engine::GameObject* g, const std::string& id, const std::string& defValue,
                               std::vector<std::string> values = {});

    // Shows the entry in the current language.
    void Relabel();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};
