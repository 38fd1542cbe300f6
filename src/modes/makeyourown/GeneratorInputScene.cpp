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
#include "common/ShapeLayout.h"

#include <vector>

using namespace engine;

namespace {

constexpr int kFamilyColor = 5;
constexpr float kHeaderHeight = 210;
const Color kInk = Color::FromHex(0x263238);
const Color kHintInk = Color::FromHex(0x5F6B70);  // placeholder text, 5.3 : 1 on white
constexpr float kSubmitHeight = 160;
constexpr float kSubmitBottom = road::kBannerSpace + 20;
// The submit button in the header's row of a landscape screen.
constexpr float kWideSubmitWidth = 720;
// Between two fields, one above the other.
constexpr float kFieldGap = 18;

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

    // ---- header: back button and title
    GameObject* header = UiBuilder::Create("Header", hud, {0.5f, 1}, {0, 0}, {0, kHeaderHeight});
    road::SpanWidth(header, kHeaderHeight);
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
    GameObject* generatorObject = GameObject::Create("Generator");
    auto* generator = generatorObject->AddComponent<Generator>();
    generator->difficultyLevel = difficulty;
    auto* flow = generatorObject->AddComponent<WordFieldFlow>();

    struct WordRow {
        GameObject *disc, *ring, *box;
        Text *number, *typed, *placeholder;
        RectTransform* caret;
    };
    std::vector<WordRow> rows;
    for (int i = 0; i < fields; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* disc = UiBuilder::Create("FieldNumber" + n, hud, {0, 1}, {0, 0}, {150, 150});
        UiBuilder::AddImage(disc, "", Color::Lerp(mode, Color::White(), 0.35f), 75);
        GameObject* number = UiBuilder::CreateStretched("FieldNumberText" + n, disc);
        Text* numberText = UiBuilder::AddText(number, n, line(75, true));

        // The ring of the field being typed in, under the field.
        GameObject* ring = UiBuilder::Create("FocusRing" + n, hud, {0, 1}, {0, 0}, {0, 0});
        UiBuilder::AddImage(ring, "", Color::Lerp(mode, kInk, 0.35f), 34);
        ring->SetActive(false);

        GameObject* box = UiBuilder::Create("WordField" + n, hud, {0, 1}, {0, 0}, {0, 0});
        UiBuilder::AddImage(box, "", Color::White(), 28, true);
        auto* field = box->AddComponent<InputField>();
        field->characterLimit = limit;

        // The typed word and the placeholder, inset from the field's rounded ends.
        GameObject* typed = UiBuilder::CreateStretched("Text", box);
        typed->GetComponent<RectTransform>()->sizeDelta = {-60, 0};
        field->textComponent = UiBuilder::AddText(typed, "", line(75, true, TextAnchor::MiddleLeft));
        // The blinking caret just after the typed letters (the field places it).
        GameObject* caret = UiBuilder::Create("Caret", typed, {0, 0.5f}, {0, 0}, {6, 84});
        field->caret = UiBuilder::AddImage(caret, "", Color::Lerp(mode, kInk, 0.6f), 3);
        caret->SetActive(false);

        GameObject* hint = UiBuilder::CreateStretched("Placeholder", box);
        hint->GetComponent<RectTransform>()->sizeDelta = {-60, 0};
        Text* hintText = UiBuilder::AddText(hint, "", line(63, false, TextAnchor::MiddleLeft, kHintInk));
        LocalizedLabel::Add(hint, "make_placeholder", "word {0}", {n});
        field->placeholder = hintText;

        generator->userEntries.emplace_back(field);
        flow->fields.emplace_back(field);
        flow->rings.emplace_back(ring);
        rows.push_back({disc, ring, box, numberText, field->textComponent.Get(), hintText,
                        caret->GetComponent<RectTransform>()});
    }

    // ---- submit
    // In the safe area's panel with the header: at its bottom, or in the header's row (see below).
    GameObject* submit =
        UiBuilder::Create("SubmitButton", hud, {0.5f, 0}, {0, kSubmitBottom}, {820, kSubmitHeight});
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

    // The fields share the room below the instructions, never smaller than a finger's target. The first
    // form of these in which they reach that size is taken: in portrait one column with the submit button
    // at the bottom, else one column with the submit button in the header's row (in place of the title);
    // in landscape the submit button in the header's row and the fields in two columns, else three (the
    // first fields on the left). Only places and sizes change: what was typed and the field being typed
    // in stay.
    FollowShape(canvas, [=](Vector2 units) {
        const bool wide = IsLandscape(units);
        const road::SafeInsets insets = road::DesignSafeInsets(units);
        const float safeWidth = units.x - insets.left - insets.right;
        const float safeHeight = units.y - insets.top - insets.bottom;
        const float top = kHeaderHeight + 150;  // below the instructions
        struct Form {
            int columns;
            bool submitInHeader;
        };
        const std::vector<Form> forms = wide ? std::vector<Form>{{2, true}, {3, true}}
                                             : std::vector<Form>{{1, false}, {1, true}};
        auto fieldRoom = [&](const Form& f) {
            // The submit button stays above the bottom banner; in the header the banner is all there is.
            const float bottom = f.submitInHeader ? kSubmitBottom : kSubmitBottom + kSubmitHeight + 30;
            const int perColumn = (fields + f.columns - 1) / f.columns;
            return std::min(200.f, (safeHeight - top - bottom) / static_cast<float>(perColumn));
        };
        Form form = forms.back();
        for (const Form& f : forms)
            if (std::min(150.f, fieldRoom(f) - kFieldGap) >= road::kMinTarget) {
                form = f;
                break;
            }

        // On the header the button is a white one, in the mode's colour below it.
        submit->GetComponent<Image>()->color = form.submitInHeader ? Color::FromHex(0xFFFFFF, 0.9f) : mode;
        const float headerSubmit = std::min(kWideSubmitWidth, safeWidth - 30 - 150 - 30 - 30);
        const float titleWidth = form.submitInHeader ? safeWidth - 30 - 150 - 30 - headerSubmit - 30 - 30 : 760;
        // The title where there is room for it.
        title->SetActive(titleWidth >= 500);
        pencil->SetActive(!form.submitInHeader);
        if (form.submitInHeader) {
            // The submit button in the header's top-right corner, the title between it and back.
            submit->GetComponent<RectTransform>()->Place({1, 0}, {-30, safeHeight - 30 - kSubmitHeight},
                                                         {headerSubmit, kSubmitHeight});
            title->GetComponent<RectTransform>()->Place({0, 1}, {30 + 150 + 30, -30}, {titleWidth, 150});
        } else {
            submit->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, kSubmitBottom}, {820, kSubmitHeight});
            title->GetComponent<RectTransform>()->Place({0.5f, 1}, {60, -30}, {760, 150});
        }
        road::Move(intro, {0, -kHeaderHeight - 20}, {std::min(980.f, safeWidth - 100), 110});

        const int columns = form.columns;
        const int perColumn = (fields + columns - 1) / columns;
        const float bottom = form.submitInHeader ? kSubmitBottom : kSubmitBottom + kSubmitHeight + 30;
        const float available = safeHeight - top - bottom;
        const float row = fieldRoom(form);
        const float fieldHeight = std::min(150.f, row - kFieldGap);
        const float blockHeight = row * static_cast<float>(perColumn);
        const float firstRow = top + (available - blockHeight) / 2;
        const float columnGap = 80;
        const float columnWidth = (safeWidth - 2 * 60 - (columns - 1) * columnGap) / columns;
        for (int i = 0; i < fields; ++i) {
            const WordRow& r = rows[static_cast<size_t>(i)];
            const int column = i / perColumn, inColumn = i % perColumn;
            const float x0 = 60 + column * (columnWidth + columnGap);
            const float y = -(firstRow + row * static_cast<float>(inColumn) + row / 2);
            road::Move(r.disc, {x0, y + fieldHeight / 2}, {fieldHeight, fieldHeight});
            r.disc->GetComponent<Image>()->cornerRadius = fieldHeight / 2;
            r.number->fontSize = fieldHeight * 0.5f;
            const float left = x0 + fieldHeight + 24;
            const float width = x0 + columnWidth - left;
            road::Move(r.ring, {left - 8, y + fieldHeight / 2 + 8}, {width + 16, fieldHeight + 16});
            road::Move(r.box, {left, y + fieldHeight / 2}, {width, fieldHeight});
            r.typed->fontSize = fieldHeight * 0.5f;
            // A word of wide letters in a narrow column's field shrinks rather than run out of it.
            r.typed->resizeTextForBestFit = true;
            r.typed->resizeTextMinSize = fieldHeight * 0.3f;
            r.placeholder->fontSize = fieldHeight * 0.42f;
            r.caret->sizeDelta = {6, fieldHeight * 0.56f};
        }
    });
}
