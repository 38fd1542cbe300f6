#include "puzzle/LevelChoice.h"

#include <algorithm>

#include "appflow/RoadKit.h"
#include "appflow/RoadServices.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "puzzle/LevelGenerator.h"

using namespace engine;
using namespace road;

namespace {
constexpr float kButtonWidth = 840, kButtonHeight = 290, kGap = 50;
}  // namespace

void BuildLevelChoice(const LevelChoice& c) {
    EnsureRoadServices(c.family);
    MakeCamera(c.family);
    GameObject* canvas = MakeCanvas("DifficultyCanvas");
    MakeBackground(canvas, c.family);
    // The topic and the level buttons hang below the header, from the top of the safe area.
    GameObject* panel = MakeHeader(canvas, c.family, c.title, c.modePicture, c.titleId)->Parent();
    auto* levels = canvas->AddComponent<LevelGenerator>();
    levels->levelScreen = c.levelScreen;

    float top = -(kHeaderHeight + 40);
    if (c.topic) {
        // What the child picked on the screen before, as a reminder.
        GameObject* topic = UiBuilder::Create("Topic", panel, {0.5f, 1}, {0, top}, {600, 200});
        UiBuilder::AddImage(topic, "", Color::FromHex(0xFFFFFF, 0.8f), 50);
        GameObject* picture = UiBuilder::Create("TopicPicture", topic, {0, 0.5f}, {30, 0}, {160, 160});
        UiBuilder::AddImage(picture, c.topic->picture);
        GameObject* name = UiBuilder::Create("TopicName", topic, {0.5f, 0.5f}, {80, 0}, {380, 120});
        if (c.topic->nameId.empty())
            AddText(name, c.topic->name, 56, true)->richText = false;
        else
            AddLocalizedText(name, c.topic->nameId, c.topic->name, 56, true)->richText = false;
        top -= 240;
    } else {
        top -= 60;
    }

    for (int n = 1; n <= 3; ++n) {
        GameObject* button = UiBuilder::Create("Level" + std::to_string(n), panel, {0.5f, 1}, {0, top},
                                               {kButtonWidth, kButtonHeight});
        top -= kButtonHeight + kGap;
        UiBuilder::AddImage(button, "", Tint(FamilyColor(c.family), 0.1f * (3 - n)), 70, true);
        button->AddComponent<Button>()->onClick.AddListener([levels, n] { levels->DifficultyLevel(n); });
        AddTweens(button);

        const char* label = c.labels[n - 1];
        GameObject* labelObject = UiBuilder::Create("Label", button, {0, 0.5f}, {50, 0}, {340, 200});
        const float labelSize = label[1] == '\0' ? 160 : 80;
        if (c.labelIds)
            AddLocalizedText(labelObject, c.labelIds[n - 1], label, labelSize, true);
        else
            AddText(labelObject, label, labelSize, true);
        for (int s = 0; s < n; ++s) {
            GameObject* star = UiBuilder::Create("Star" + std::to_string(s + 1), button, {1, 0.5f},
                                                 {-60 - s * 135.f, 0}, {130, 130});
            UiBuilder::AddImage(star, "Icons/star");
        }
    }
    // The owl waits below the buttons, clear of the banner and of the unsafe bottom border; smaller when
    // the safe area's insets leave less room between them, and away when there is none.
    const SafeInsets insets = DesignSafeInsets();
    const float room = 1920 - insets.top - insets.bottom + (top + kGap) - (kBannerSpace + 40) - 20;
    if (room >= 140)
        MakeMascot(MakeSafePanel(canvas, "BottomPanel"), {0.5f, 0}, {0, kBannerSpace + 40},
                   std::min(room, 280.f));
}

const char* const* LevelNumberLabels() {
    static const char* const numbers[3] = {"1", "2", "3"};
    return numbers;
}
