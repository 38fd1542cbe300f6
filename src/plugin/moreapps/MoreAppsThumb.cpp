#include "plugin/moreapps/MoreAppsThumb.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/PersistentStorage.h"
#include "engine/PictureHeader.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Screen.h"
#include "engine/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/PluginManager.h"
#include "plugin/Utilities.h"
#include "plugin/ads/AdService.h"
#include "plugin/moreapps/LinkPolicy.h"
#include "plugin/ui/UIManager.h"
#include "plugin/webview/WebViewManager.h"
#include "plugin/webview/native/WebViewProtocol.h"

namespace BrelkPlugin::MoreApps {
namespace {

using engine::Debug;
using engine::WebRequest;
using engine::WebRequestResult;

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

std::string_view Bytes(const std::vector<uint8_t>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}


void Configure(WebRequest& r) {
    r.SetTimeout(BrelkPluginConfig::REQUEST_TIMEOUT());
    r.SetMaxBytes(BrelkPluginConfig::MAX_DOWNLOAD_BYTES());
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

std::filesystem::path InPersistentFolder(const std::string& relative) {
    return engine::Application::PersistentDataPath() / relative;
}

std::optional<int> ParsePriority(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < 0 || v > MoreAppsThumb::kMaxPriority)
        return std::nullopt;
    return v;
}

// A picture file of the persistent folder under a name that stands for its bytes, so that a changed
// picture is never drawn from a renderer's copy of the old one.
std::string ShowFile(const std::string& relativePath, std::string_view bytes) {
    std::string name = "MoreApps/" + Hex(Fnv1a(bytes));
    engine::Resources::SetRuntimeImage(name, InPersistentFolder(relativePath));
    return name;
}

// Asks the parental gate; false when it can't be shown (the handler then never hears).
bool OpenGate(std::function<void(bool)> handler) {
    PluginManager* pm = PluginManager::Instance();
    if (!pm || !pm->UI()) {
        Debug::LogWarning("The parental gate can't be shown: there is no plugin manager");
        return false;
    }
    pm->UI()->showParentalDialog(engine::Random::Range(1, 5), engine::Random::Range(1, 9),
                                 std::move(handler));
    return true;
}

engine::Scene* ActiveScene() {
    return engine::SceneManager::GetActiveScene();
}

// A screen's canvas starts while the loader still shows the screen before it (the new one becomes the
// active scene when its change is over): waits until the canvas's own scene is the active one, the
// canvas has gone, or longer than any change of screen takes.
engine::Routine UntilCanvasSceneIsActive(engine::Ref<engine::GameObject> c) {
    const double until = engine::Time::TimeSinceStart() + 5.0;
    engine::WaitUntil shown{[c, until] {
        return !c || ActiveScene() == c->GetScene() || engine::Time::TimeSinceStart() > until;
    }};
    co_await shown;
}

}  // namespace

MoreAppsThumb::MoreAppsThumb() {
    localMoreAppsPath = InPersistentFolder(kRoot).string();
    if (auto made = engine::PersistentStorage::CreateFolder(kRoot); !made)
        Debug::LogError(std::string("Couldn't make the cross-promotion cache folder: ") + made.error);
    owner_ = PluginManager::Instance();
    if (owner_) {
        std::weak_ptr<bool> alive = alive_;
        closedListener_ = owner_->webViewClosed.Add([this, alive](bool status) {
            if (alive.lock()) WebViewClosed(status);
        });
    }
    advertsListener_ =
        Ads::AdService::Instance().adsRemovedChanged.AddListener([this](bool off) { AdvertsSwitched(off); });
}

MoreAppsThumb::~MoreAppsThumb() {
    if (owner_ && closedListener_) owner_->webViewClosed.Remove(closedListener_);
    Ads::AdService::Instance().adsRemovedChanged.RemoveListener(advertsListener_);
}

bool MoreAppsThumb::AdvertsOff() {
    return Ads::AdService::Instance().AreAdsRemoved();
}

void MoreAppsThumb::AdvertsSwitched(bool off) {
    if (off) {
        if (moreAppButton) moreAppButton->SetActive(false);
        for (auto& strip : strips_)
            if (strip) strip->SetActive(false);
        if (!webviewPageUrl.empty()) CloseWebView();
        return;
    }
    engine::Scene* active = ActiveScene();
    const bool sameScreen = canvas && active && active->BuildIndex() == buildIndex;
    if (moreAppButton)
        moreAppButton->SetActive(true);
    else if (sameScreen)
        DisplayMoreAppsThumb(canvas.Get(), buildIndex);
    std::erase_if(strips_, [](const engine::Ref<engine::GameObject>& g) { return !g; });
    for (auto& strip : strips_) strip->SetActive(true);
    if (strips_.empty() && stripCanvas_) DisplayMoreAppsThumbBottom(stripCanvas_.Get());
}

// ---------------------------------------------------------------------------------------------------
// Data

bool MoreAppsThumb::IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

std::string MoreAppsThumb::IconFileName(const std::string& imageLink) {
    size_t slash = imageLink.rfind('/');
    std::string last = slash == std::string::npos ? imageLink : imageLink.substr(slash + 1);
    if (IsSafeFileName(last)) return last;
    return "icon-" + Hex(Fnv1a(imageLink));
}

std::optional<float> MoreAppsThumb::ParseScale(std::string_view text) {
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || !(v > 0) || v > 1)
        return std::nullopt;
    return v;
}

std::string MoreAppsThumb::HostLabelPrefix() {
    return LinkPolicy::ServerHostPrefix(BrelkPluginConfig::Get("cross_promotion_server"));
}

std::string MoreAppsThumb::ResolveLink(const std::string& link) const {
    using WebView::Native::WebViewProtocol;
    if (WebViewProtocol::IsWebAddress(link)) return link;
    // The built-in list names the game's own resources by their paths.
    if (listSource == Source::BuiltIn && link.find(':') == std::string::npos) {
        auto file = engine::Resources::FindImage(link);
        if (!file) file = engine::Resources::Find(link, {""});
        if (file) return Utilities::FileUrl(std::filesystem::absolute(*file));
        Debug::LogError("The built-in list of other apps names a resource that is missing: " + link);
        return {};
    }
    Debug::LogError("The list of other apps names an address that is not http:// or https://: " +
                    WebRequest::RedactUrl(link));
    return {};
}

bool MoreAppsThumb::IsFilePresent(const std::string& fileToSearch, const std::string& directory) {
    std::vector<std::string> names;
    if (!engine::PersistentStorage::ListFiles(directory, names)) {
        engine::PersistentStorage::CreateFolder(directory);
        return false;
    }
    for (const auto& n : names)
        if (n == fileToSearch) return true;
    return false;
}

engine::Routine MoreAppsThumb::VersionCheck() {
    auto request = WebRequest::Get(BrelkPluginConfig::VERSION_URL());
    Configure(*request);
    co_await request->SendWebRequest();
    if (request->result() != WebRequestResult::Success) {
        Debug::LogWarning("The version check of the other apps' list failed (" + WebRequest::RedactUrl(request->url()) +
                          "): " + request->error());
        co_return;
    }
    std::string text = request->text();
    if (text.size() > kMaxVersionLength) {
        Debug::LogWarning("The version text of the other apps' list (" + WebRequest::RedactUrl(request->url()) +
                          ") is too long: it is not used");
        co_return;
    }
    std::string stored = engine::PlayerPrefs::GetString("version", "0.0");
    Debug::Log("versionInfo = " + text + " currentVersion = " + stored);
    if (text == stored) co_return;
    Debug::Log("version not matched - download xml");
    engine::PlayerPrefs::SetString("version", text);
    engine::PlayerPrefs::Save();
    versionIncreased = true;
}

engine::Routine MoreAppsThumb::DataRoutine() {
    // One at a time: a second display while the first still fetches waits for it.
    if (*dataRunning_) {
        engine::WaitUntil done{[running = dataRunning_] { return !*running; }};
        co_await done;
        co_return;
    }
    *dataRunning_ = true;
    struct Running {
        std::shared_ptr<bool> flag;
        ~Running() { *flag = false; }
    } running{dataRunning_};
    co_await VersionCheck();
    if (versionIncreased) {
        std::vector<std::string> folders;
        engine::PersistentStorage::ListFolders(kRoot, folders);
        for (const auto& f : folders)
            if (auto removed = engine::PersistentStorage::RemoveFolder(Join(kRoot, f)); !removed)
                Debug::LogError("Couldn't clear the cross-promotion cache: " + removed.error);
    }
    co_await ListRoutine();
    readyToDisplay = true;
}

engine::Routine MoreAppsThumb::ListRoutine() {
    const std::string listPath = Join(kListFolder, kListFile);
    // 1. The cache.
    if (IsFilePresent(kListFile, kListFolder)) {
        std::string cached;
        if (engine::PersistentStorage::Read(listPath, cached) && UseList(cached, Source::Cache)) co_return;
        Debug::Log("The cached list of other apps is damaged: it is deleted and fetched again");
        engine::PersistentStorage::Remove(listPath);
    }
    // 2. The server; only a sound list is kept.
    auto request = WebRequest::Get(BrelkPluginConfig::XML_URL());
    Configure(*request);
    co_await request->SendWebRequest();
    if (request->result() != WebRequestResult::Success) {
        Debug::LogWarning("The other apps' list could not be fetched (" + WebRequest::RedactUrl(request->url()) +
                          "): " + request->error());
    } else if (UseList(request->text(), Source::Server)) {
        if (!Utilities::SaveDataInPersistantStorage(listPath, request->bytes()))
            Debug::LogWarning("The list of other apps could not be cached");
        co_return;
    } else {
        Debug::Log("The list of other apps from the server is damaged: it is not kept");
    }
    // 3. The list built into the game.
    auto builtIn = engine::Resources::LoadText(kBuiltInList);
    if (!builtIn || !UseList(builtIn->text, Source::BuiltIn))
        Debug::LogError("The built-in list of other apps is missing or damaged");
}

bool MoreAppsThumb::UseList(const std::string& text, Source source) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return false;
    std::vector<XmlContent> entries;
    int total = 0;
    for (const pugi::xpath_node& node : doc.select_nodes("LOAD/Img")) {
        pugi::xml_node e = node.node();
        auto priority = ParsePriority(e.attribute("priority").value());
        auto scale = ParseScale(e.attribute("scale").value());
        if (!priority || !scale || !e.attribute("Align") || !e.attribute("Imagelink") ||
            !e.attribute("ImageClicklink")) {
            Debug::Log(
                "An entry of the list of other apps is damaged (priority, scale, Align, Imagelink or "
                "ImageClicklink)");
            return false;
        }
        XmlContent c;
        c.priority = *priority;
        c.scale = *scale;
        c.align = e.attribute("Align").value();
        c.buttonDownloadLink = e.attribute("Imagelink").value();
        c.buttonClickLink = e.attribute("ImageClicklink").value();
        total += c.priority;
        entries.push_back(std::move(c));
    }
    xmlDoc.reset(doc);
    listSource = source;
    xmlReady = true;
    xmlContents = std::move(entries);
    totalDisplay = total;
    BuildPriorities();
    return true;
}

void MoreAppsThumb::BuildPriorities() {
    priorities.assign(size_t(totalDisplay), 0);
    size_t cell = 0;
    for (const auto& c : xmlContents)
        for (int k = 0; k < c.priority; ++k) priorities[cell++] = c.priority;
    const int n = int(priorities.size());
    for (int k = 0; k < n; ++k) {
        int a = engine::Random::Range(k, n);
        std::swap(priorities[size_t(k)], priorities[size_t(a)]);
    }
}

std::optional<XmlContent> MoreAppsThumb::GetXmlContent() {
    if (xmlContents.empty()) return std::nullopt;
    if (totalDisplay <= 0 || priorities.empty()) {
        Debug::Log("Every entry of the list of other apps has a priority of 0: there is no corner button");
        return std::nullopt;
    }
    int i = engine::PlayerPrefs::GetInt("index", 0);
    if (i >= totalDisplay || i < 0) {
        engine::PlayerPrefs::SetInt("index", 0);
        engine::PlayerPrefs::Save();
        i = 0;
    }
    // Entries that share a priority share its cells: the k-th cell of that value (in the shuffled order)
    // goes to the (k mod m)-th of the m entries of that priority, so each has as many cells as its
    // priority.
    const int value = priorities[size_t(i)];
    const auto k = std::count(priorities.begin(), priorities.begin() + i, value);
    std::vector<const XmlContent*> sharing;
    for (const auto& c : xmlContents)
        if (c.priority == value) sharing.push_back(&c);
    if (sharing.empty()) return std::nullopt;
    return *sharing[size_t(k) % sharing.size()];
}

engine::Routine MoreAppsThumb::BottomListRoutine() {
    // The entries are read before the first wait: another display may replace the document meanwhile.
    std::vector<XmlContentBottom> entries;
    for (const pugi::xpath_node& node : xmlDoc.select_nodes("LOAD/Icon/Bottom")) {
        pugi::xml_node e = node.node();
        if (!e.attribute("Imagelink") || !e.attribute("ImageClicklink")) {
            Debug::Log(
                "An icon of the list of other apps has no Imagelink or ImageClicklink: it is left out");
            continue;
        }
        entries.emplace_back(e.attribute("Imagelink").value(), e.attribute("ImageClicklink").value());
    }
    std::vector<XmlContentBottom> read;
    xmlContentBottoms.clear();
    for (const XmlContentBottom& entry : entries) {
        read.push_back(entry);
        xmlContentBottoms = read;
        const std::string name = IconFileName(entry.buttonDownloadLink);
        if (IsFilePresent(name, kThumbsFolder)) continue;
        std::string url = ResolveLink(entry.buttonDownloadLink);
        if (url.empty()) continue;
        auto request = WebRequest::GetTexture(url);
        Configure(*request);
        co_await request->SendWebRequest();
        if (request->result() != WebRequestResult::Success) {
            Debug::Log("error = the icon at " + WebRequest::RedactUrl(url) + " could not be downloaded: " +
                       request->error());
            co_return;
        }
        if (std::string why = engine::PictureHeader::Check(Bytes(request->bytes())); !why.empty()) {
            Debug::Log("error = the icon at " + WebRequest::RedactUrl(url) + " is refused: " + why);
            co_return;
        }
        Utilities::SaveDataInPersistantStorage(Join(kThumbsFolder, name), request->bytes());
        // What another round read meanwhile is replaced by this round's reading.
        xmlContentBottoms = read;
    }
}

std::vector<int> MoreAppsThumb::GetIconArray() {
    const int n = int(xmlContentBottoms.size());
    const int wanted = std::min(3, n);
    std::vector<int> drawn;
    while (int(drawn.size()) < wanted) {
        int p = engine::Random::Range(0, n);
        if (std::find(drawn.begin(), drawn.end(), p) == drawn.end()) drawn.push_back(p);
    }
    return drawn;
}

// ---------------------------------------------------------------------------------------------------
// Display

engine::GameObject* MoreAppsThumb::ChooseCanvas(engine::GameObject* tempCanvas) {
    if (tempCanvas) {
        canvas = tempCanvas;
    } else if (!canvas) {
        canvas = PluginManager::FetchCanvas();
    }
    engine::GameObject* c = canvas.Get();
    if (c)
        if (auto* component = c->GetComponent<engine::Canvas>())
            component->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    return c;
}

void MoreAppsThumb::DisplayMoreAppsThumb(engine::GameObject* tempCanvas, int sceneBuildIndex) {
    ChooseCanvas(tempCanvas);
    buildIndex = sceneBuildIndex;
    if (AdvertsOff()) {
        Debug::Log("No corner button: adverts are switched off");
        return;
    }
    Utilities::StartRoutine(CornerRoutine());
}

engine::Routine MoreAppsThumb::CornerRoutine() {
    if (!readyToDisplay) {
        Debug::Log("readyToDisplay = False");
        co_await DataRoutine();
    }
    auto entry = GetXmlContent();
    if (!entry) co_return;
    std::string url = ResolveLink(entry->buttonDownloadLink);
    if (!url.empty()) {
        auto request = WebRequest::GetTexture(url);
        Configure(*request);
        co_await request->SendWebRequest();
        std::string_view bytes = Bytes(request->bytes());
        if (request->result() != WebRequestResult::Success) {
            Debug::Log("error = the picture at " + WebRequest::RedactUrl(url) + " could not be downloaded: " +
                       request->error());
        } else if (std::string why = engine::PictureHeader::Check(bytes); !why.empty()) {
            Debug::Log("error = the picture at " + WebRequest::RedactUrl(url) + " is refused: " + why);
        } else {
            engine::PersistentStorage::CreateFolder(kButtonFolder);
            const std::string file = Join(kButtonFolder, "button-" + Hex(Fnv1a(bytes)));
            if (auto saved = engine::PersistentStorage::Write(file, bytes); saved)
                buttonThumbSprite = ShowFile(file, bytes);
            else
                Debug::LogError("Couldn't keep the corner button's picture: " + saved.error);
        }
    }
    co_await UntilCanvasSceneIsActive(canvas);
    engine::Scene* active = ActiveScene();
    if (!canvas || !active || active->BuildIndex() != buildIndex || AdvertsOff()) co_return;
    if (!moreAppButton) {
        engine::GameObject* button = engine::GameObject::Create("MoreApps", canvas.Get());
        engine::RectTransform::Ensure(button);
        moreAppButtonImage = button->AddComponent<engine::Image>();
        moreAppButtonImage->preserveAspect = true;
        moreAppButtonComp = button->AddComponent<engine::Button>();
        moreAppButton = button;
    }
    DisplayButton();
}

namespace {
// A finger's size: the smallest side of the corner button and of the strip's icons, in canvas units.
constexpr float kMinTargetUnits = 140;
}  // namespace

void MoreAppsThumb::DisplayButton() {
    auto entry = GetXmlContent();
    if (!entry || !moreAppButton) return;
    webviewPageUrl = ResolveLink(entry->buttonClickLink);
    PluginManager* pm = PluginManager::Instance();
    if (pm && pm->WebView() && !webviewPageUrl.empty()) {
        std::weak_ptr<bool> alive = alive_;
        pm->WebView()->loadWebView(
            webviewPageUrl,
            [this, alive](const std::string& url) -> std::optional<std::string> {
                if (!alive.lock()) return std::nullopt;
                return RedirectURL(url);
            },
            [](const std::string& link) { Debug::Log("link = " + link); });
    }
    moreAppButtonComp->onClick.RemoveAllListeners();
    std::weak_ptr<bool> alive = alive_;
    moreAppButtonComp->onClick.AddListener([this, alive] {
        if (alive.lock()) OpenWebView();
    });
    moreAppButtonImage->SetEnabled(true);
    if (!buttonThumbSprite.empty() && !webviewPageUrl.empty()) {
        moreAppButtonImage->sprite = buttonThumbSprite;
    } else {
        moreAppButtonImage->SetEnabled(false);
        moreAppButtonComp->onClick.RemoveAllListeners();
    }
    auto* rect = engine::RectTransform::Ensure(moreAppButton.Get());
    std::optional<engine::Vector2> corner;
    if (entry->align == "bottomright")
        corner = engine::Vector2{1, 0};
    else if (entry->align == "topright")
        corner = engine::Vector2{1, 1};
    else if (entry->align == "bottomleft")
        corner = engine::Vector2{0, 0};
    else if (entry->align == "topleft")
        corner = engine::Vector2{0, 1};
    if (corner) {
        rect->anchorMin = *corner;
        rect->anchorMax = *corner;
        rect->pivot = *corner;
    }
    rect->anchoredPosition = {0, 0};
    // scale x the screen's long side (its height held upright) in pixels, in the canvas's units, so that
    // a turned screen keeps the button's size; never smaller than a finger's target.
    auto* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
    float perUnit = c && c->ScaleFactor() > 0 ? c->ScaleFactor() : 1.f;
    const float longSide = float(std::max(engine::Screen::Width(), engine::Screen::Height()));
    float side = std::max(kMinTargetUnits, entry->scale * longSide / perUnit);
    rect->sizeDelta = {side, side};
}

void MoreAppsThumb::OpenWebView() {
    if (AdvertsOff()) {
        Debug::Log("The promotional page is not shown: adverts are switched off");
        return;
    }
    if (moreAppsButtonClickedHandler.HasListeners()) moreAppsButtonClickedHandler.Raise();
    if (moreAppButtonImage) moreAppButtonImage->SetEnabled(false);
    if (PluginManager* pm = PluginManager::Instance(); pm && pm->WebView()) pm->WebView()->displayWebView();
    engine::PlayerPrefs::SetInt("index", engine::PlayerPrefs::GetInt("index", 0) + 1);
    engine::PlayerPrefs::Save();
}

void MoreAppsThumb::CloseWebView() {
    if (PluginManager* pm = PluginManager::Instance(); pm && pm->WebView()) pm->WebView()->closeWebView();
    moreAppsClose = true;
}

std::optional<std::string> MoreAppsThumb::RedirectURL(const std::string& url) {
    const LinkPolicy::Decision decision =
        LinkPolicy::Decide(url, webviewPageUrl, BrelkPluginConfig::Get("cross_promotion_server"));
    switch (decision.action) {
        case LinkPolicy::Action::LoadPage:
            return url;
        case LinkPolicy::Action::ClosePage:
            CloseWebView();
            return std::nullopt;
        case LinkPolicy::Action::Refuse:
            Debug::LogError(
                "The promotional page asked to open an address that is not http:// or https://: " +
                WebRequest::RedactUrl(url) + "; it was refused");
            return std::nullopt;
        case LinkPolicy::Action::OpenOutside:
            break;
    }
    if (linkGateOpen_) {
        Debug::Log("The promotional page asked for another address while the parental gate is open for " +
                   WebRequest::RedactUrl(targetUrl) + ": " + WebRequest::RedactUrl(url) + " was dropped");
        return std::nullopt;
    }
    // One gate at a time, and the address it opens is the one it was asked for.
    linkGateOpen_ = true;
    targetUrl = decision.target;
    std::weak_ptr<bool> alive = alive_;
    engine::MainThreadDispatcher::Enqueue([this, alive, target = targetUrl] {
        if (!alive.lock()) return;
        const bool asked = OpenGate([this, alive, target](bool passed) {
            if (!alive.lock()) return;
            linkGateOpen_ = false;
            if (passed) WebView::WebViewManager::OpenOutside(target);
            OpenWebView();
        });
        if (!asked) linkGateOpen_ = false;
    });
    CloseWebView();
    return std::nullopt;
}

void MoreAppsThumb::MoreAppsBottomClicked(const std::string& url) {
    OpenGate([url](bool passed) {
        if (passed) WebView::WebViewManager::OpenOutside(url);
    });
}

void MoreAppsThumb::WebViewClosed(bool status) {
    if (status && DeviceNetwork::InternetReachability() != NetworkReachability::NotReachable)
        DisplayMoreAppsThumb(canvas.Get(), buildIndex);
}

void MoreAppsThumb::DisplayMoreAppsThumbBottom(engine::GameObject* tempCanvas) {
    engine::GameObject* c = ChooseCanvas(tempCanvas);
    stripCanvas_ = c;
    if (AdvertsOff()) {
        Debug::Log("No strip of other apps: adverts are switched off");
        return;
    }
    Utilities::StartRoutine(BottomRoutine(c));
}

engine::Routine MoreAppsThumb::BottomRoutine(engine::Ref<engine::GameObject> stripCanvas) {
    // The strip never fetches the list itself: it waits for the corner button's data routine (and gives
    // up when that ended without a list, or the screen went away).
    // (A named awaiter: a temporary one in a co_await expression is destroyed twice by this compiler.)
    engine::WaitUntil listKnown{[this, stripCanvas] { return xmlReady || readyToDisplay || !stripCanvas; }};
    co_await listKnown;
    if (!xmlReady || !stripCanvas) co_return;
    co_await BottomListRoutine();
    if (xmlContentBottoms.empty()) co_return;
    co_await UntilCanvasSceneIsActive(stripCanvas);
    engine::Scene* active = ActiveScene();
    if (!active || active->Name() != kStripScene || !stripCanvas || AdvertsOff()) co_return;

    auto* canvasComponent = stripCanvas->GetComponent<engine::Canvas>();
    const float perUnit =
        canvasComponent && canvasComponent->ScaleFactor() > 0 ? canvasComponent->ScaleFactor() : 1.f;
    // Sized from the screen's short side: on a landscape screen the strip keeps its portrait size instead
    // of growing with the width.
    const float W = float(std::min(engine::Screen::Width(), engine::Screen::Height()));
    auto units = [perUnit](float pixels) { return pixels / perUnit; };

    // Clear of the screen's unsafe bottom border (a home bar), where it has one.
    const engine::Rect onScreen =
        canvasComponent ? canvasComponent->ScreenRect()
                        : engine::Rect{0, 0, float(engine::Screen::Width()), float(engine::Screen::Height())};
    const float bottomInset = units(std::max(0.f, engine::Screen::SafeArea().y - onScreen.y));

    // The strip's measures from the screen's width (its short side), in the canvas's units: a quarter of
    // it wide, a third of that high, the left padding for the panel's mark.
    const float pad = units(float(int(W * 0.3f / 40)));
    float left = units(float(int(W * 0.3f / 3.2f)));
    float width = units(W * 0.25f), height = units(W * 0.25f / 3);
    // The icons share the room right of the left padding, each as wide as a third of it; never under a
    // finger's size: on a screen where they would be, they are squares of that size and the strip grows
    // around them (its mark's room with it).
    float iconWidth = std::max(0.f, (width - left - pad - 2 * pad) / 3);
    float innerHeight = height - 2 * pad;
    if (std::min(iconWidth, innerHeight) < kMinTargetUnits) {
        left *= (kMinTargetUnits + 2 * pad) / height;
        iconWidth = innerHeight = kMinTargetUnits;
        height = kMinTargetUnits + 2 * pad;
        width = left + 3 * kMinTargetUnits + 2 * pad + pad;
    }

    engine::Ref<engine::GameObject> background = engine::GameObject::Create("Background", stripCanvas.Get());
    engine::RectTransform::Ensure(background)->Place({0.5f, 0}, {0, units(10) + bottomInset}, {width, height});
    auto* panel = background->AddComponent<engine::Image>();
    panel->color = {1, 1, 1, 0.5f};
    panel->cornerRadius = height / 2;
    Debug::Log("canvas width :" + std::to_string(W * 0.35f) +
               " canvas width : " + std::to_string(W * 0.25f / 3));
    auto* layout = background->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->padding.left = left;
    layout->padding.right = layout->padding.top = layout->padding.bottom = pad;
    layout->spacing = pad;
    // The panel's mark in its left margin: the gift of "more to discover".
    engine::GameObject* mark = engine::GameObject::Create("MoreAppsMark", background.Get());
    mark->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    engine::RectTransform::Ensure(mark)->Place({0, 0.5f}, {units(8), 0}, {left - units(12), height - units(16)});
    auto* markImage = mark->AddComponent<engine::Image>();
    markImage->sprite = "Icons/gift";
    markImage->preserveAspect = true;
    markImage->raycastTarget = false;
    background->SetActive(false);

    std::vector<XmlContentBottom> chosen;
    for (int p : GetIconArray()) chosen.push_back(xmlContentBottoms[size_t(p)]);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const XmlContentBottom entry = chosen[i];
        engine::Ref<engine::GameObject> icon =
            engine::GameObject::Create("MoreAppsBottom_" + std::to_string(i), background.Get());
        engine::RectTransform::Ensure(icon.Get())->sizeDelta = {iconWidth, innerHeight};
        std::weak_ptr<bool> alive = alive_;
        icon->AddComponent<engine::Button>()->onClick.AddListener([this, alive, url = entry.buttonClickLink] {
            if (alive.lock()) MoreAppsBottomClicked(url);
        });
        const std::string name = IconFileName(entry.buttonDownloadLink);
        if (!IsFilePresent(name, kThumbsFolder)) continue;
        const std::string file = Join(kThumbsFolder, name);
        auto request = WebRequest::GetTexture(Utilities::FileUrl(InPersistentFolder(file)));
        Configure(*request);
        co_await request->SendWebRequest();
        if (request->result() != WebRequestResult::Success) {
            Debug::Log("error = the kept icon " + file + " could not be read: " + request->error());
            co_return;
        }
        if (!icon || !background) co_return;
        if (std::string why = engine::PictureHeader::Check(Bytes(request->bytes())); !why.empty()) {
            // Kept from an earlier list: it would be refused at every start, so it goes.
            Debug::Log("error = the kept icon " + file + " is refused and removed: " + why);
            engine::PersistentStorage::Remove(file);
            continue;
        }
        auto* image = icon->AddComponent<engine::Image>();
        image->sprite = ShowFile(file, Bytes(request->bytes()));
        image->preserveAspect = true;
    }
    if (!background) co_return;
    std::erase_if(strips_, [](const engine::Ref<engine::GameObject>& g) { return !g; });
    strips_.push_back(background);
    background->SetActive(!AdvertsOff());
}

}  // namespace BrelkPlugin::MoreApps
