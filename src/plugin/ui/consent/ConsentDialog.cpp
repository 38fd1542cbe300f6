#include "plugin/ui/consent/ConsentDialog.h"

#include "plugin/ui/PanelForms.h"

#include <utility>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/DateTimeExtension.h"
#include "plugin/PluginManager.h"
#include "plugin/ui/PanelForms.h"
#include "plugin/ads/AdService.h"
#include "plugin/ui/PanelKit.h"
#include "plugin/ui/UIManager.h"
#include "common/SoundManager.h"
#include "plugin/webview/WebViewManager.h"

namespace BrelkPlugin::UI::ConsentDemo {

using engine::PlayerPrefs;

ConsentDialog::ConsentDialog(const ConsentDialog& o)
    : engine::Component(o),
      action(o.action),
      closable(o.closable),
      privacyPolicy(o.privacyPolicy),
      personalized(o.personalized),
      nonPersonalized(o.nonPersonalized),
      currentOn(o.currentOn),
      currentOff(o.currentOff),
      privacyPolicyText(o.privacyPolicyText),
      readAndAgree(o.readAndAgree),
      confirm(o.confirm),
      termsConditions(o.termsConditions),
      acceptButton(o.acceptButton),
      privacyLink(o.privacyLink),
      termsLink(o.termsLink),
      closeButton(o.closeButton) {
    copy_.Take(o);
}

std::unique_ptr<engine::Component> ConsentDialog::Clone() const {
    return std::unique_ptr<ConsentDialog>(new ConsentDialog(*this));
}

bool ConsentDialog::IsConsentAgreed() {
    return PlayerPrefs::HasKey(CONSENT_AGREEMENT);
}

void ConsentDialog::Awake() {
    copy_.Resolve(*this);
    engine::DontDestroyOnLoad(gameObject);
    for (engine::Toggle* t : {personalized.Get(), nonPersonalized.Get()})
        if (t) t->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); });
    if (privacyPolicy) privacyPolicy->onValueChanged.AddListener([this](bool on) { OnAgreementChanged(on); });
    if (acceptButton) acceptButton->onClick.AddListener([this] { AcceptedTermsAndConditions(); });
    if (privacyLink) privacyLink->onClick.AddListener([this] { OpenPrivacyPolicyLink(); });
    if (termsLink) termsLink->onClick.AddListener([this] { OpenTermasOfServices(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

// Before the panel's first frame, once its toggles are awake.
void ConsentDialog::Start() {
    ShowState();
}

void ConsentDialog::ShowState() {
    const bool agreed = IsConsentAgreed();
    if (engine::Toggle* t = privacyPolicy.Get()) t->SetIsOnWithoutNotify(agreed);
    OnAgreementChanged(!privacyPolicy || privacyPolicy->isOn);
    if (closeButton) closeButton->gameObject->SetActive(closable);
    // Alone, Accept takes the whole row, up to Close's far edge; beside Close, its own half (in both forms
    // of the panel).
    if (closable || !acceptButton) return;
    auto* forms = GetComponent<PanelForms>();
    if (!forms) return;
    PanelForms::Entry* accept = nullptr;
    const PanelForms::Entry* close = nullptr;
    for (PanelForms::Entry& e : forms->entries) {
        if (e.path == "Panel/Accept") accept = &e;
        if (e.path == "Panel/Close") close = &e;
    }
    if (!accept || !close) return;
    const auto wholeRow = [](PanelForms::Place& a, const PanelForms::Place& c) {
        const float from = a.position.x - a.size.x / 2, to = c.position.x + c.size.x / 2;
        a.position.x = (from + to) / 2;
        a.size.x = to - from;
    };
    wholeRow(accept->portrait, close->portrait);
    wholeRow(accept->landscape, close->landscape);
    forms->Apply();
}

void ConsentDialog::OnAgreementChanged(bool ticked) {
    if (!acceptButton) return;
    // Dead until the box is ticked, and drawn grey meanwhile.
    acceptButton->interactable = ticked;
    if (auto* face = acceptButton->GetComponent<engine::Image>()) face->color = ticked ? PanelKit::kMain : kAcceptOff;
    if (confirm) confirm->color = ticked ? PanelKit::kInk : PanelKit::kSoftInk;
}

void ConsentDialog::AcceptedTermsAndConditions() {
    if (accepted_) return;
    if (privacyPolicy && !privacyPolicy->isOn) {
        engine::Debug::LogWarning("Consent: Accept waits for the agreement box to be ticked");
        return;
    }
    accepted_ = true;
    using Library::Extensions::DateTimeExtension;
    PlayerPrefs::SetString(CONSENT_AGREEMENT, DateTimeExtension::ToText(DateTimeExtension::Now()));
    PlayerPrefs::Save();
    // A children's game: the advertising service never gets data-privacy consent, whatever the pair shows.
    Ads::AdService::Instance().SetConsent(false);
    engine::Debug::Log("Consent: agreed; data-privacy consent withheld from the advertising service");
    if (auto a = action) a();
    gameObject->SetActive(false);
    engine::Destroy(gameObject, kRemoveDelay);
}

void ConsentDialog::Close() {
    if (!closable || accepted_) return;
    engine::Destroy(gameObject);
}

void ConsentDialog::OpenThroughGate(const std::string& url) {
    UIManager* ui = PluginManager::Instance() ? PluginManager::Instance()->UI() : nullptr;
    if (!ui) return;
    ui->showParentalDialog(engine::Random::Range(0, 9), engine::Random::Range(0, 9), [url](bool passed) {
        if (passed) WebView::WebViewManager::OpenOutside(url);
    });
}

void ConsentDialog::OpenPrivacyPolicyLink() {
    OpenThroughGate(BrelkPluginConfig::PRIVACY_POLICY_URL());
}
void ConsentDialog::OpenTermasOfServices() {
    OpenThroughGate(BrelkPluginConfig::TERMS_OF_SERVICE_URL());
}

void ConsentDialog::OnToggleChanged(bool newValue) {
    // Switching a toggle from here raises its change again: that inner call changes nothing.
    if (changing_) return;
    changing_ = true;
    SoundManager::PlaySound("LevelOrCategorySelect");
    engine::Toggle* on = currentOn.Get();
    if (!newValue) {
        // The lit toggle was switched off: it stays lit.
        if (on) on->SetIsOn(true);
    } else {
        if (currentOff && currentOff->isOn) std::swap(currentOn, currentOff);
        if (currentOff && currentOff->isOn) currentOff->SetIsOn(false);
    }
    changing_ = false;
}

}  // namespace BrelkPlugin::UI::ConsentDemo
