// The make-your-own word-entry screens "GeneratorEasy", "GeneratorMedium" and "GeneratorHard".
#include "modes/makeyourown/GeneratorInputScene.h"

#include <algorithm>

#include "appflow/GameManager.h"
#include "appflow/LocalizedLabel.h"
#include "modes/makeyourown/Generator.h"
#include "appflow/SceneBuilder.h"
#include "common/StringExtension.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginPrefab.h"
#include "appflow/PuzzleServices.h"
#include "appflow/RoadKit.h"
#include "modes/makeyourown/WordFieldFlow.h"

using namespace engine;

namespace {

constexpr int kFamilyColor = 5;
constexpr float kHeaderHeight = 210;
const Color kInk = Color::FromHex(0x263238);
const Color kHintInk = Color::FromHex(0x5F6B70);  // placeholder text, 5.3 : 1 on white
constexpr float kSubmitHeight = 160;
constexpr float kSubmitBottom = road::kBannerSpace + 20;

// The screen's labels: one line each, in the ink unless told.
TextStyle line(float size, bool bold = false, TextAnchor alignment = TextAnchor::MiddleCenter,
               Color color = kInk) {
    return {.fontSize = size, .color = color, .alignment = alignment, .bold = bold, .wrap = false};
}

}  // namespace

int GeneratorInputFieldCount(DifficultyLecvel difficulty) {
    switch (difficulty) {
        case DifficultyLecvel::EASY:
            return 5;
        case DifficultyLecvel::MEDIUM:
            return 7;
        case DifficultyLecvel::HARD:
            return 9;
    }
    return 5;
}

const std::vector<std::string>& GeneratorInputSceneNames() {
    static const std::vector<std::string> names{"GeneratorEasy", "GeneratorMedium", "GeneratorHard"};
    return names;
}

bool IsGeneratorInputScene(const std::string& name) {
    const auto& names = GeneratorInputSceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void BuildGeneratorEasyScene(Scene& scene) {
    BuildGeneratorInputScene(scene, DifficultyLecvel::EASY, GeneratorInputFieldCount(DifficultyLecvel::EASY));
}
void BuildGeneratorMediumScene(Scene& scene) {
    BuildGeneratorInputScene(scene, DifficultyLecvel::MEDIUM,
                             GeneratorInputFieldCount(DifficultyLecvel::MEDIUM));
}
void BuildGeneratorHardScene(Scene& scene) {
    BuildGeneratorInputScene(scene, DifficultyLecvel::HARD, GeneratorInputFieldCount(DifficultyLecvel::HARD));
}

void BuildGeneratorInputScene(Scene& scene, DifficultyLecvel difficulty, int fields) {
    (void)scene;
    EnsurePuzzleServices(kFamilyColor);
    // The warning is a native dialog of the service plugin; a screen opened on its own brings the plugin
    // (a later copy of the plugin object removes itself).
    if (!BrelkPlugin::PluginManager::Instance()) BrelkPlugin::PluginPrefab::Create();

    const auto family = SceneBuilder::DefaultColors();
    const Color mode = family[static_cast<size_t>(kFamilyColor) % family.size()];
    const int limit = TypedWords::characterLimit(difficulty);
    fields = std::clamp(fields, 1, 12);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographicSize = 960;
    cam->backgroundColor = Color::Lerp(mode, Color::White(), 0.85f);

    GameObject* canvas = UiBuilder::Create("HUD", nullptr);
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    // The header, the instructions and the fields hang from the top of the safe area, the submit button
    // stands on its bottom; the fields share what room the insets leave between them.
    GameObject* hud = road::MakeSafePanel(canvas, "TopPanel");
    const road::SafeInsets insets = road::DesignSafeInsets();

    // ---- header: back button and title
    GameObject* header = UiBuilder::Create("Header", hud, {0.5f, 1}, {0, 0}, {1080, kHeaderHeight});
    UiBuilder::AddImage(header, "", mode);

    GameObject* back = UiBuilder::Create("BackButton", hud, {0, 1}, {30, -30}, {150, 150});
    UiBuilder::AddImage(back, "", Color::FromHex(0xFFFFFF, 0.9f), 75, true);
    back->AddComponent<Button>()->onClick.AddListener([] {
        if (GameManager* gm = GameManager::Existing()) gm->OnBack();
    });
    GameObject* backIcon = UiBuilder::Create("BackButtonIcon", back, {0.5f, 0.5f}, {0, 0}, {110, 110});
    UiBuilder::AddImage(backIcon, "Icons/back");

    GameObject* title = UiBuilder::Create("Title", hud, {0.5f, 1}, {60, -30}, {760, 150});
    UiBuilder::AddText(title, "Make a puzzle", line(72, true));
    LocalizedLabel::Add(title, "make_title", "Make a puzzle");

    GameObject* pencil = UiBuilder::Create("TitleIcon", hud, {1, 1}, {-30, -40}, {130, 130});
    UiBuilder::AddImage(pencil, "Icons/pencil");

    // ---- what to type
    GameObject* intro =
        UiBuilder::Create("Instructions", hud, {0.5f, 1}, {0, -kHeaderHeight - 20}, {980, 110});
    TextStyle introStyle = line(46);
    introStyle.bestFitMinSize = 30;
    UiBuilder::AddText(intro, "", introStyle);
    LocalizedLabel::Add(intro, "make_instructions", "Type {0} words, letters only, up to {1} each",
                        {std::to_string(fields), std::to_string(limit)});

    // ---- the word fields, one row each: a number disc and a large field
    const float top = kHeaderHeight + 150;  // below the instructions
    // Room for the submit button, which stays above the bottom banner.
    const float bottom = kSubmitBottom + kSubmitHeight + 30;
    const float available = 1920 - insets.top - insets.bottom - top - bottom;
    const float row = std::min(200.f, available / static_cast<float>(fields));
    const float fieldHeight = std::min(150.f, row - 22);
    const float blockHeight = row * static_cast<float>(fields);
    const float firstRow = top + (available - blockHeight) / 2;

    GameObject* generatorObject = GameObject::Create("Generator");
    auto* generator = generatorObject->AddComponent<Generator>();
    generator->difficultyLevel = difficulty;
    auto* flow = generatorObject->AddComponent<WordFieldFlow>();

    for (int i = 0; i < fields; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = -(firstRow + row * static_cast<float>(i) + row / 2);

        GameObject* disc = UiBuilder::Create("FieldNumber" + n, hud, {0, 1}, {60, y + fieldHeight / 2},
                                             {fieldHeight, fieldHeight});
        UiBuilder::AddImage(disc, "", Color::Lerp(mode, Color::White(), 0.35f), fieldHeight / 2);
        GameObject* number = UiBuilder::CreateStretched("FieldNumberText" + n, disc);
        UiBuilder::AddText(number, n, line(fieldHeight * 0.5f, true));

        const float left = 60 + fieldHeight + 24;
        // The ring of the field being typed in, under the field.
        GameObject* ring =
            UiBuilder::Create("FocusRing" + n, hud, {0, 1}, {left - 8, y + fieldHeight / 2 + 8},
                              {1080 - left - 60 + 16, fieldHeight + 16});
        UiBuilder::AddImage(ring, "", Color::Lerp(mode, kInk, 0.35f), 34);
        ring->SetActive(false);

        GameObject* box = UiBuilder::Create("WordField" + n, hud, {0, 1}, {left, y + fieldHeight / 2},
                                            {1080 - left - 60, fieldHeight});
        UiBuilder::AddImage(box, "", Color::White(), 28, true);
        auto* field = box->AddComponent<InputField>();
        field->characterLimit = limit;

        // The typed word and the placeholder, inset from the field's rounded ends.
        GameObject* typed = UiBuilder::CreateStretched("Text", box);
        typed->GetComponent<RectTransform>()->sizeDelta = {-60, 0};
        field->textComponent =
            UiBuilder::AddText(typed, "", line(fieldHeight * 0.5f, true, TextAnchor::MiddleLeft));
        // The blinking caret just after the typed letters (the field places it).
        GameObject* caret = UiBuilder::Create("Caret", typed, {0, 0.5f}, {0, 0}, {6, fieldHeight * 0.56f});
        field->caret = UiBuilder::AddImage(caret, "", Color::Lerp(mode, kInk, 0.6f), 3);
        caret->SetActive(false);

        GameObject* hint = UiBuilder::CreateStretched("Placeholder", box);
        hint->GetComponent<RectTransform>()->sizeDelta = {-60, 0};
        field->placeholder = UiBuilder::AddText(
            hint, "", line(fieldHeight * 0.42f, false, TextAnchor::MiddleLeft, kHintInk));
        LocalizedLabel::Add(hint, "make_placeholder", "word {0}", {n});

        generator->userEntries.emplace_back(field);
        flow->fields.emplace_back(field);
        flow->rings.emplace_back(ring);
    }

    // ---- submit
    GameObject* submit = UiBuilder::Create("SubmitButton", road::MakeSafePanel(canvas, "BottomPanel"),
                                           {0.5f, 0}, {0, kSubmitBottom}, {820, kSubmitHeight});
    UiBuilder::AddImage(submit, "", mode, kSubmitHeight / 2, true);
    submit->AddComponent<Button>()->onClick.AddListener([generator] { generator->SubmitButton(); });
    Ref<Generator> entry = generator;
    flow->submit = [entry] {
        if (entry) entry->SubmitButton();
    };
    GameObject* submitIcon = UiBuilder::Create("SubmitButtonIcon", submit, {0, 0.5f}, {50, 0}, {110, 110});
    UiBuilder::AddImage(submitIcon, "Icons/puzzle");
    GameObject* submitLabel = UiBuilder::CreateStretched("SubmitButtonText", submit);
    submitLabel->GetComponent<RectTransform>()->anchoredPosition = {50, 0};
    UiBuilder::AddText(submitLabel, "Make the puzzle", line(62, true));
    LocalizedLabel::Add(submitLabel, "change_ok", "Make the puzzle");
}
