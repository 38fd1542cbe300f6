#include "selfplay/GalleryScene.h"

#include "common/WordLetters.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "puzzle/WordSearchScreen.h"

using namespace engine;

namespace {

// The look: a warm, light background, bright fills and dark ink (contrast well over 4.5 : 1).
const Color kBackground = Color::FromHex(0xFFF3D6);
const Color kInk = Color::FromHex(0x1F2A44);
const Color kPanel = Color::FromHex(0xFFFFFF, 0.85f);
const Color kBlue = Color::FromHex(0x7CCBF5);
const Color kOrange = Color::FromHex(0xFFB861);
const Color kGreen = Color::FromHex(0x8ED99B);
const Color kPink = Color::FromHex(0xF7A1C4);
const Color kPurple = Color::FromHex(0xC7A8F0);
const Color kYellow = Color::FromHex(0xFFE27A);

constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kPerPage = kColumns * kRows;

Color Darker(Color c, float k = 0.78f) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The gallery places its objects from the top centre of their parent unless told otherwise.
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kCentre{0.5f, 0.5f};

Image* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
             float radius, Vector2 anchor = kTop) {
    return UiBuilder::AddImage(UiBuilder::Create(name, parent, anchor, position, size), "", color, radius);
}

// A picture kept in its aspect, also when its sprite comes later.
Image* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Vector2 position,
               Vector2 size, Vector2 anchor = kCentre) {
    Image* img = UiBuilder::AddImage(UiBuilder::Create(name, parent, anchor, position, size), sprite);
    img->preserveAspect = true;
    return img;
}

// A label filling its parent; placed elsewhere through its rectangle.
Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
    return UiBuilder::AddText(UiBuilder::CreateStretched(name, parent), text,
                              {.fontSize = size, .color = kInk, .alignment = alignment, .bold = bold});
}

// A rounded button with a soft shadow below its face, a label, and a short pop when tapped.
struct ButtonParts {
    Button* button;
    Image* face;
    GameObject* content;  // where the label (or icon) goes
};

ButtonParts MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                       Color color, Vector2 anchor = kTop) {
    GameObject* g = UiBuilder::Create(name, parent, anchor, position, size);
    Image* shadow = Panel("Shadow", g, {0, -8}, size, Darker(color, 0.72f), 36, kCentre);
    shadow->color.a = 0.9f;
    Image* face = Panel("Face", g, {0, 0}, size, color, 36, kCentre);
    face->raycastTarget = true;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = face;
    auto* anim = g->AddComponent<Animator>();
    anim->AddTween(button->clickTrigger, TweenKind::Pop, 0.2f, 0.12f);
    return {button, face, face->gameObject};
}

ButtonParts TextButton(const std::string& name, GameObject* parent, const std::string& text, Vector2 position,
                       Vector2 size, Color color, float fontSize = 60, Vector2 anchor = kTop) {
    ButtonParts b = MakeButton(name, parent, position, size, color, anchor);
    Label("Label", b.content, text, fontSize, TextAnchor::MiddleCenter, true);
    return b;
}

// A button with a picture above a short caption.
ButtonParts IconButton(const std::string& name, GameObject* parent, const std::string& icon,
                       const std::string& caption, Vector2 position, Vector2 size, Color color,
                       Vector2 anchor = kTop) {
    ButtonParts b = MakeButton(name, parent, position, size, color, anchor);
    float iconSize = std::min(size.x, size.y) * 0.5f;
    Picture("Icon", b.content, icon, {0, size.y * 0.14f}, {iconSize, iconSize});
    Text* t = Label("Caption", b.content, caption, 38, TextAnchor::LowerCenter, true);
    t->GetRectTransform()->Place({0.5f, 0.f}, {0, 12}, {size.x - 16, 56});
    return b;
}

// The scene's behaviour: the picture pages, and the sounds of taps.
class GalleryController : public Component {
public:
    struct Cell {
        Ref<GameObject> root;
        Ref<Image> picture;
        Ref<Text> name;
    };

    std::vector<std::string> words;
    std::vector<Cell> cells;
    Ref<Text> pageLabel;
    Ref<AudioSource> source;
    int page = 0;

    int PageCount() const { return std::max(1, int((words.size() + kPerPage - 1) / kPerPage)); }

    void ShowPage(int p) {
        page = std::clamp(p, 0, PageCount() - 1);
        for (size_t i = 0; i < cells.size(); ++i) {
            size_t w = size_t(page) * kPerPage + i;
            Cell& c = cells[i];
            if (!c.root) continue;
            bool shown = w < words.size();
            c.root->SetActive(shown);
            if (!shown) continue;
            if (c.picture) c.picture->sprite = "Pictures/" + Lower(words[w]);
            if (c.name) c.name->text = words[w];
        }
        if (pageLabel)
            pageLabel->text = words.empty() ? std::string("No words")
                                            : std::to_string(page + 1) + " / " + std::to_string(PageCount());
    }
    void Next() { ShowPage(page + 1 < PageCount() ? page + 1 : 0); }
    void Previous() { ShowPage(page > 0 ? page - 1 : PageCount() - 1); }

    void Play(const std::string& clip) {
        if (!source) return;
        if (auto c = AudioClip::Load(clip)) source->PlayOneShot(c);
    }
    void PlayWord(int cell) {
        size_t w = size_t(page) * kPerPage + size_t(cell);
        if (w < words.size()) Play("Words/" + Lower(words[w]));
    }

protected:
    void Start() override { ShowPage(page); }
};

void BuildHeader(GameObject* canvas) {
    Image* bar = Panel("Header", canvas, {0, -20}, {1040, 130}, kYellow, 48);
    Text* title = Label("Title", bar->gameObject, "Lexmora Gallery", 72, TextAnchor::MiddleLeft, true);
    title->GetRectTransform()->Place({0.f, 0.5f}, {150, 0}, {620, 120});
    Picture("Star", bar->gameObject, "Icons/star", {36, 0}, {96, 96}, {0.f, 0.5f});
    auto* emoji = Label("Emoji", bar->gameObject, "🎈🌻🚂", 64, TextAnchor::MiddleRight);
    emoji->font = FontFace::Emoji;
    emoji->GetRectTransform()->Place({1.f, 0.5f}, {-36, 0}, {260, 110});
}

void BuildControls(GameObject* canvas, GalleryController* ctl) {
    // Three buttons in a row, placed by a layout group.
    GameObject* row = UiBuilder::Create("Buttons", canvas, kTop, {0, -170}, {1040, 150});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 40;
    layout->childAlignment = TextAnchor::MiddleCenter;
    struct ButtonLook {
        const char* name;
        const char* label;
        Color color;
        const char* sound;
    };
    for (const ButtonLook& s : {ButtonLook{"Play", "Play", kGreen, "Sounds/right"},
                                ButtonLook{"Sound", "Sound", kBlue, "Sounds/hint"},
                                ButtonLook{"Hint", "Hint", kOrange, "Sounds/hint"}}) {
        ButtonParts b =
            TextButton(std::string(s.name) + " Button", row, s.label, {}, {320, 140}, s.color, 62);
        std::string clip = s.sound;
        Ref<GalleryController> c = ctl;
        b.button->onClick.AddListener([c, clip] {
            if (c) c->Play(clip);
        });
    }

    // A toggle (a box with a check mark) and its label.
    GameObject* toggleRoot = UiBuilder::Create("Music Toggle", canvas, kTop, {-330, -345}, {380, 140});
    Image* hit = UiBuilder::AddImage(toggleRoot, "", kPanel, 40, true);
    Image* box = Panel("Box", toggleRoot, {24, 0}, {104, 104}, Color::White(), 26, {0.f, 0.5f});
    Panel("Border", box->gameObject, {0, 0}, {104, 104}, Darker(kPurple, 0.8f), 26, kCentre);
    Panel("Inside", box->gameObject, {0, 0}, {88, 88}, Color::White(), 20, kCentre);
    Image* check = Picture("Check", box->gameObject, "Icons/check", {0, 0}, {80, 80});
    Text* toggleLabel = Label("Label", toggleRoot, "Music", 56, TextAnchor::MiddleLeft, true);
    toggleLabel->GetRectTransform()->Place({0.f, 0.5f}, {150, 0}, {220, 120});
    auto* toggle = toggleRoot->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->targetGraphic = hit;
    toggle->isOn = true;
    {
        Ref<GalleryController> c = ctl;
        toggle->onValueChanged.AddListener([c](bool) {
            if (c) c->Play("Sounds/LevelOrCategorySelect");
        });
    }

    // A text field with a placeholder.
    Panel("Name Field Shadow", canvas, {210, -353}, {620, 140}, Darker(kBlue, 0.8f), 40);
    GameObject* fieldRoot = UiBuilder::Create("Name Field", canvas, kTop, {210, -345}, {620, 140});
    UiBuilder::AddImage(fieldRoot, "", Color::White(), 40, true);
    Text* fieldText = Label("Text", fieldRoot, "", 56, TextAnchor::MiddleLeft);
    fieldText->richText = false;
    fieldText->GetRectTransform()->Place(kCentre, {0, 0}, {560, 120});
    Text* placeholder = Label("Placeholder", fieldRoot, "Type your name", 52, TextAnchor::MiddleLeft);
    placeholder->color = Color::FromHex(0x5F6B7A);
    placeholder->GetRectTransform()->Place(kCentre, {0, 0}, {560, 120});
    auto* field = fieldRoot->AddComponent<InputField>();
    field->textComponent = fieldText;
    field->placeholder = placeholder;
    field->characterLimit = 14;
}

void BuildMascot(GameObject* canvas, GalleryController* ctl) {
    Image* panel = Panel("Mascot Panel", canvas, {0, -505}, {1040, 270}, kPanel, 48);
    GameObject* mascot =
        Picture("Mascot", panel->gameObject, "Icons/mascot", {40, 0}, {230, 230}, {0.f, 0.5f})->gameObject;
    auto* anim = mascot->AddComponent<Animator>();
    anim->AddTween("wrong", TweenKind::Shake, 0.5f, 28);
    anim->AddTween("thumbsUp", TweenKind::Hop, 0.55f, 70);
    anim->AddTween("dance", TweenKind::Dance, 1.0f, 14);
    GameObject* burstObject = UiBuilder::Create("Confetti", mascot, kCentre, {0, 40}, {10, 10});
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    burst->picture = "Icons/star";
    burst->count = 18;
    burst->size = 44;

    struct ButtonLook {
        const char* trigger;
        const char* icon;
        const char* caption;
        Color color;
        const char* sound;
    };
    float x = 330;
    for (const ButtonLook& s : {ButtonLook{"wrong", "Icons/close", "Oops", kPink, "Sounds/wrong"},
                                ButtonLook{"thumbsUp", "Icons/thumbsup", "Yes!", kGreen, "Sounds/goodjob"},
                                ButtonLook{"dance", "Icons/party", "Dance", kPurple, "Sounds/victory"}}) {
        ButtonParts b = IconButton(std::string(s.caption) + " Button", panel->gameObject, s.icon, s.caption,
                                   {x, 0}, {200, 210}, s.color, {0.f, 0.5f});
        x += 230;
        Ref<Animator> a = anim;
        Ref<ParticleBurst> pb = burst;
        Ref<GalleryController> c = ctl;
        std::string trigger = s.trigger, clip = s.sound;
        b.button->onClick.AddListener([a, pb, c, trigger, clip] {
            if (a) a->SetTrigger(trigger);
            if (pb && trigger == "dance") pb->Play();
            if (c) c->Play(clip);
        });
    }
}

void BuildLines(GameObject* canvas) {
    Image* panel = Panel("Lines Panel", canvas, {0, -795}, {1040, 270}, kPanel, 48);
    GameObject* p = panel->gameObject;
    // Letter tiles with found words' bands on their faces, under the letters, which turn white on them.
    const std::string letters = "GALLERY";
    const float tile = 112, step = 128, left = -step * 3;
    for (size_t i = 0; i < letters.size(); ++i)
        Panel(std::string("Tile ") + letters[i], p, {left + step * float(i), 58}, {tile, tile}, kTileFace, 22,
              kCentre);
    auto line = [&](const std::string& name, std::vector<Vector3> points, float width, Color from, Color to) {
        GameObject* g = UiBuilder::Create(name, p, kCentre, {0, 0}, {10, 10});
        auto* lr = g->AddComponent<LineRenderer>();
        lr->useWorldSpace = false;
        lr->SetPositions(points);
        lr->startWidth = lr->endWidth = width;
        lr->startColor = from;
        lr->endColor = to;
    };
    const std::vector<Color> palette = FoundWordLineColors();
    auto colour = [&](size_t i) { return palette[i % palette.size()]; };
    line("Found GALL", {{left, 58}, {left + step * 3, 58}}, 96, colour(0), colour(0));
    line("Found RY", {{left + step * 5, 58}, {left + step * 6, 58}}, 96, colour(1), colour(1));
    for (size_t i = 0; i < letters.size(); ++i) {
        GameObject* cell = UiBuilder::Create(std::string("Cell ") + letters[i], p, kCentre,
                                             {left + step * float(i), 58}, {tile, tile});
        Text* letter = Label("Letter", cell, WordLetters::TileText(letters[i]), 80);
        if (i != 4) letter->color = Color::White();  // the E is in no word
    }
    // The rest of the palette as strokes below, one a colour, and a bend and a gradient at the end.
    for (size_t i = 2; i < palette.size(); ++i) {
        float x0 = -470 + static_cast<float>(i - 2) * 120.f;
        line("Stroke " + std::to_string(i), {{x0, -95}, {x0 + 70, -30}}, 36, colour(i), colour(i));
    }
    line("Bend", {{250, -100}, {320, -30}, {390, -100}, {460, -30}}, 30, colour(4), colour(5));
}

void BuildTextSamples(GameObject* canvas) {
    GameObject* row = UiBuilder::Create("Text Samples", canvas, kTop, {0, -1075}, {1040, 80});
    Text* rich = Label(
        "Rich", row, "<b>Bold</b>, <s>CAT</s> found, <size=70%>small</size> and <color=#0072B2>blue</color>",
        48, TextAnchor::MiddleLeft);
    rich->GetRectTransform()->Stretch();
}

void BuildPictures(GameObject* canvas, GalleryController* ctl) {
    // Rows low enough that the pager below stays clear of the bottom banner.
    Image* panel = Panel("Pictures Panel", canvas, {0, -1160}, {1040, 510}, kPanel, 48);
    const float cellW = 200, cellH = 166, startX = -cellW * 2, startY = 166;
    for (int i = 0; i < kPerPage; ++i) {
        int col = i % kColumns, row = i / kColumns;
        Vector2 pos{startX + cellW * col, startY - cellH * row};
        ButtonParts b = MakeButton("Cell " + std::to_string(i), panel->gameObject, pos, {188, 156},
                                   Color::FromHex(0xFFFDF7), kCentre);
        b.face->cornerRadius = 30;
        // The name's box is tall enough for its letters' reach at any whole pixel size.
        Image* pic = Picture("Picture", b.content, "", {0, 24}, {100, 100});
        Text* name = Label("Name", b.content, "", 34, TextAnchor::LowerCenter, true);
        name->GetRectTransform()->Place({0.5f, 0.f}, {0, 4}, {184, 48});
        ctl->cells.push_back({b.button->gameObject, pic, name});
        Ref<GalleryController> c = ctl;
        b.button->onClick.AddListener([c, i] {
            if (c) c->PlayWord(i);
        });
    }

    // The pager below the pictures: buttons a finger's size (140 high).
    Ref<GalleryController> c = ctl;
    ButtonParts prev =
        IconButton("Previous Button", canvas, "Icons/back", "Back", {-380, -1690}, {220, 140}, kBlue);
    prev.button->onClick.AddListener([c] {
        if (c) c->Previous();
    });
    ButtonParts next =
        IconButton("Next Button", canvas, "Icons/play", "Next", {380, -1690}, {220, 140}, kBlue);
    next.button->onClick.AddListener([c] {
        if (c) c->Next();
    });
    Image* pageBg = Panel("Page", canvas, {0, -1710}, {300, 100}, kPanel, 40);
    ctl->pageLabel = Label("Page Label", pageBg->gameObject, "", 56, TextAnchor::MiddleCenter, true);
}

void BuildGallery(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->backgroundColor = kBackground;

    GameObject* canvasObject = UiBuilder::Create("Canvas", nullptr);
    // The bench is one upright column of fixed panels: on a landscape screen it stays upright, in the
    // middle of a canvas as high as the design, rather than running past the bottom of a turned one.
    canvasObject->AddComponent<Canvas>()->turnsWithScreen = false;

    // Soft shapes in the background.
    Panel("Blob 1", canvasObject, {-420, 120}, {520, 520}, kBlue.WithAlpha(0.22f), 260, {0.5f, 0.f});
    Panel("Blob 2", canvasObject, {460, -560}, {420, 420}, kPink.WithAlpha(0.22f), 210);
    Panel("Blob 3", canvasObject, {470, 260}, {360, 360}, kYellow.WithAlpha(0.3f), 180, {0.5f, 0.f});

    GameObject* controllerObject = UiBuilder::CreateStretched("Gallery", canvasObject);
    auto* ctl = controllerObject->AddComponent<GalleryController>();
    ctl->source = controllerObject->AddComponent<AudioSource>();
    ctl->words = GalleryWords();

    BuildHeader(canvasObject);
    BuildControls(canvasObject, ctl);
    BuildMascot(canvasObject, ctl);
    BuildLines(canvasObject);
    BuildTextSamples(canvasObject);
    BuildPictures(canvasObject, ctl);
    ctl->ShowPage(0);
}

}  // namespace

std::vector<std::string> GalleryWords() {
    std::vector<std::string> words;
    auto asset = Resources::LoadText("words");
    if (!asset) {
        Debug::LogError("Gallery: the word list (words.tsv) is missing; no pictures are shown");
        return words;
    }
    std::istringstream in(asset->text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string word = line.substr(0, line.find('\t'));
        while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.pop_back();
        size_t start = 0;
        while (start < word.size() && std::isspace(static_cast<unsigned char>(word[start]))) ++start;
        word = word.substr(start);
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

void RegisterGalleryScene() {
    SceneManager::RegisterScene(kGallerySceneName, BuildGallery);
}
