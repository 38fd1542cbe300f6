#include "puzzle/LevelChoice.h"

#include <algorithm>

#include "appflow/RoadKit.h"
#include "appflow/RoadServices.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "puzzle/LevelGenerator.h"
#include "common/ShapeLayout.h"
#include "engine/ui/RectTransform.h"

#include <vector>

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

    const float topicTop = -(kHeaderHeight + 40);
    GameObject* topic = nullptr;
    if (c.topic) {
        // What the child picked on the screen before, as a reminder.
        topic = UiBuilder::Create("Topic", panel, {0.5f, 1}, {0, topicTop}, {600, 200});
        UiBuilder::AddImage(topic, "", Color::FromHex(0xFFFFFF, 0.8f), 50);
        GameObject* picture = UiBuilder::Create("TopicPicture", topic, {0, 0.5f}, {30, 0}, {160, 160});
        UiBuilder::AddImage(picture, c.topic->picture);
        GameObject* name = UiBuilder::Create("TopicName", topic, {0.5f, 0.5f}, {80, 0}, {380, 120});
        if (c.topic->nameId.empty())
            AddText(name, c.topic->name, 56, true)->richText = false;
        else
            AddLocalizedText(name, c.topic->nameId, c.topic->name, 56, true)->richText = false;
    }
    const float buttonsTop = topicTop - (c.topic ? 240 : 60);

    struct LevelButton {
        GameObject* button;
        GameObject* label;
        std::vector<GameObject*> stars;
    };
    std::vector<LevelButton> buttons;
    for (int n = 1; n <= 3; ++n) {
        GameObject* button = UiBuilder::Create("Level" + std::to_string(n), panel, {0.5f, 1}, {0, 0},
                                               {kButtonWidth, kButtonHeight});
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
        LevelButton b{button, labelObject, {}};
        for (int s = 0; s < n; ++s) {
            GameObject* star = UiBuilder::Create("Star" + std::to_string(s + 1), button, {1, 0.5f}, {0, 0},
                                                 {130, 130});
            UiBuilder::AddImage(star, "Icons/star");
            b.stars.push_back(star);
        }
        buttons.push_back(b);
    }
    // The owl waits below the buttons in portrait, clear of the banner and of the unsafe bottom border;
    // smaller when the safe area's insets leave less room between them, and away when there is none.
    GameObject* mascot = MakeMascot(panel, {0.5f, 1}, {0, 0}, 280);

    // Portrait: the three buttons one under the other, the label on the left and the stars on the right.
    // Landscape: the three side by side, the label above the stars.
    FollowShape(canvas, [=](Vector2 units) {
        const bool wide = IsLandscape(units);
        const float width = wide ? std::min(kButtonWidth, (units.x - 80 - 2 * kGap) / 3) : kButtonWidth;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const LevelButton& b = buttons[i];
            const float x = wide ? (static_cast<float>(i) - 1) * (width + kGap) : 0;
            const float y = wide ? buttonsTop : buttonsTop - static_cast<float>(i) * (kButtonHeight + kGap);
            Move(b.button, {x, y}, {width, kButtonHeight});
            auto* labelRect = b.label->GetComponent<RectTransform>();
            labelRect->Place(wide ? Vector2{0.5f, 1} : Vector2{0, 0.5f}, wide ? Vector2{0, -10} : Vector2{50, 0},
                             wide ? Vector2{340, 150} : Vector2{340, 200});
            const float count = static_cast<float>(b.stars.size());
            for (size_t s = 0; s < b.stars.size(); ++s) {
                auto* rect = b.stars[s]->GetComponent<RectTransform>();
                if (wide)
                    rect->Place({0.5f, 0}, {(static_cast<float>(s) - (count - 1) / 2) * 120, 20}, {110, 110});
                else
                    rect->Place({1, 0.5f}, {-60 - static_cast<float>(s) * 135, 0}, {130, 130});
            }
        }
        const SafeInsets insets = DesignSafeInsets(units);
        const float safeHeight = units.y - insets.top - insets.bottom;
        const float buttonsBottom = -(buttonsTop - (wide ? kButtonHeight : 3 * kButtonHeight + 2 * kGap));
        const float room = safeHeight - buttonsBottom - (kBannerSpace + 40) - 20;
        const float size = std::min(room, 280.f);
        mascot->SetActive(room >= 140);
        Move(mascot, {0, -(safeHeight - (kBannerSpace + 40) - size)}, {size, size});
    });
}

const char* const* LevelNumberLabels() {
    static const char* const numbers[3] = {"1", "2", "3"};
    return numbers;
}
