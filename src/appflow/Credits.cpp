#include "appflow/Credits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "appflow/Section.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/BrelkPluginConfig.h"

namespace {

// Line height over font size.
constexpr float kLineHeight = 1.25f;

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Markdown emphasis, code marks and the angle brackets of links, which the text label would read as tags.
std::string Plain(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "**") == 0) {
            ++i;
            continue;
        }
        if (s[i] == '`' || s[i] == '<' || s[i] == '>') continue;
        out += s[i];
    }
    return out;
}

const char* kDisclaimer =
    "This software is provided as it is,\r\n"
    "without warranty of any kind,\r\n"
    "express or implied.\r\n"
    "In no event shall the developer\r\n"
    "be liable for any damage or loss\r\n"
    "arising from its use.\r\n"
    "For more information, visit\r\n"
    "the maker's website.";

// The people of the work, in the order the credits give them, with the key of each in the settings.
struct People {
    const char* category;
    const char* key;
};
constexpr People kPeople[] = {
    {"Project Lead", "project_lead"},         {"Game Design", "game_design"},
    {"Core Programming", "core_programming"}, {"Game Programming", "game_programming"},
    {"Sound Integration", "sound_integration"}, {"Game Art", "game_art"},
    {"Art Composition", "art_composition"},   {"Quality Assurance", "quality_assurance"},
};

// The "key = value" lines of the credits' settings; '#' starts a comment.
std::map<std::string, std::string> ReadSettings(const std::string& text) {
    std::map<std::string, std::string> settings;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line.substr(0, line.find('#')));
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        settings[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return settings;
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    std::istringstream in(list);
    std::string name;
    while (std::getline(in, name, ';'))
        if (!Trim(name).empty()) names.push_back(Trim(name));
    return names;
}

}  // namespace

std::string Credits::FromCreditsFile(const std::string& markdown) {
    Section s;
    std::istringstream in(markdown);
    std::string line, paragraph;
    bool inSection = false;
    auto flush = [&] {
        if (!paragraph.empty()) s.AddSized(Plain(paragraph), 70).BR().BR();
        paragraph.clear();
    };
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.rfind("## ", 0) == 0) {
            flush();
            if (inSection) s.BR();
            inSection = true;
            s.AddTitle(Plain(Trim(line.substr(3))));
        } else if (!inSection) {
            continue;  // the file's own introduction
        } else if (line.rfind("- ", 0) == 0) {
            flush();
            s.AddSized(Plain(Trim(line.substr(2))), 70).BR();
        } else if (line.empty()) {
            flush();
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    flush();
    return s.ToString();
}

std::string Credits::BuildContent() {
    std::map<std::string, std::string> settings;
    if (std::optional<engine::TextAsset> file = engine::Resources::LoadText("credits.ini"))
        settings = ReadSettings(file->text);
    else
        engine::Debug::LogError("The credits' settings credits.ini were not found: the credits name no people");
    auto setting = [&](const char* key) {
        auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    };
    const std::string team = setting("team");

    Section s;
    s.AddTitle(BrelkPlugin::BrelkPluginConfig::PRODUCT_NAME())
        .BR()
        .AddTitle(setting("company"))
        .AddName(setting("notice"))
        .BR()
        .AddCategory("Info And Support")
        .AddName(BrelkPlugin::BrelkPluginConfig::Get("website"))
        .AddName(BrelkPlugin::BrelkPluginConfig::SUPPORT_MAIL())
        .BR()
        .AddCategory("Privacy Policy")
        .Add(BrelkPlugin::BrelkPluginConfig::PRIVACY_POLICY_URL())
        .BR()
        .BR()
        .AddCategory("Discliamer")
        .AddSized(kDisclaimer, 70)
        .BR()
        .BR()
        .BR();
    for (const People& p : kPeople) {
        s.AddCategory(p.category);
        std::vector<std::string> names = Names(setting(p.key));
        if (names.empty() && !team.empty()) names.push_back(team);
        for (const std::string& name : names) s.AddName(name);
        s.BR();
        if (std::string_view(p.key) == "sound_integration") s.BR();
    }
    s.AddCategory("Game Engine").AddName(setting("engine") + " " + engine::Application::Version());
    // The works the game is made of, with their licences, which it must credit.
    s.BR().BR();
    if (std::optional<engine::TextAsset> file = engine::Resources::LoadText("CREDITS.md"))
        s.Add(FromCreditsFile(file->text));
    else
        engine::Debug::LogError("The credits file CREDITS.md was not found: the credits list no works");
    return s.ToString();
}

float Credits::MeasureHeight() const {
    engine::Text* t = text.Get();
    if (!t) return 0;
    engine::RectTransform* rect = t->GetComponent<engine::RectTransform>();
    const float width = rect ? rect->sizeDelta.x : 1000;
    // Laid out the way it is drawn: in the backend's fonts at the pixel size the camera shows it at,
    // wrapped to the label's width.
    engine::Camera* cam = camera ? camera.Get() : engine::Camera::Main();
    const float units = cam && cam->orthographicSize > 0 ? 2 * cam->orthographicSize * TEXT_UNITS : 1920;
    const float scale = engine::Screen::Height() > 0 ? static_cast<float>(engine::Screen::Height()) / units : 1;
    const engine::TextLayoutResult laid = engine::TextLayout::Lay(t->Runs(), t->font, width * scale, t->wrap,
                                                                  engine::TextLayout::CurrentMeasurer(), scale);
    // A line to spare.
    return laid.height / scale + t->fontSize * kLineHeight;
}

void Credits::Start() {
    engine::GameObject* made = nullptr;
    if (textTemplate) {
        made = engine::Instantiate(textTemplate.Get(), gameObject);
        made->SetActive(true);
    } else {
        engine::Debug::LogError("Credits " + gameObject->name + " has no text template", gameObject);
    }
    if (made) {
        made->transform->localPosition = {0, 0, 0};
        made->transform->localScale = engine::Vector3::One();
        text = made->GetComponentInChildren<engine::Text>(true);
    }
    if (engine::Text* t = text.Get()) {
        t->text = BuildContent();
        textHeight_ = MeasureHeight();
        if (auto* rect = t->GetComponent<engine::RectTransform>()) rect->sizeDelta.y = textHeight_;
        // Its top edge on the object's origin.
        t->transform->localPosition.y = -textHeight_ * 0.5f / TEXT_UNITS;
    }
    if (!camera) camera = engine::Camera::Main();
    if (engine::Camera* cam = camera.Get()) {
        const float y = cam->transform->Position().y;
        bottomLimit = y + cam->orthographicSize;
        topLimit = y - cam->orthographicSize;
    }
}

void Credits::Update() {
    if (engine::Input::PointerCount() == 0 && !engine::Input::GetPointer()) Move(AUTO_SCROLL);
    engine::Camera* cam = camera.Get();
    const float size = cam ? cam->orthographicSize : 0;
    if (cam) {
        // The view's edges, as the camera sees them now (its size follows the screen's shape).
        const float cy = cam->transform->Position().y;
        bottomLimit = cy + size;
        topLimit = cy - size;
    }
    const float y = transform->Position().y;
    const float heightWorld = (BoundsMaxY() - BoundsMinY()) / TEXT_UNITS;
    if (BoundsMinY() / TEXT_UNITS + y > bottomLimit) {
        Move(-(heightWorld + 2 * size));
    } else if (BoundsMaxY() / TEXT_UNITS + y < topLimit) {
        Move(heightWorld + 2 * size);
    }
}

void Credits::OnDrag(float dy) {
    Move(dy);
}

void Credits::Move(float dy) {
    engine::Vector3 p = transform->localPosition;
    p.y += dy;
    transform->localPosition = p;
}
