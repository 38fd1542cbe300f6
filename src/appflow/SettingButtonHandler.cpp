#include "appflow/SettingButtonHandler.h"

#include "appflow/GameManager.h"
#include "appflow/SceneBuilder.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "plugin/PluginManager.h"
#include "plugin/ads/AdService.h"
#include "plugin/ui/UIManager.h"
#include "common/LetterCase.h"
#include "common/SoundManager.h"
#include "common/WordBook.h"
#include "engine/ui/Text.h"

namespace {
void setMute(engine::AudioSource* player, bool mute) {
    if (player) player->mute = mute;
}
}  // namespace

engine::AudioSource* SettingButtonHandler::MusicPlayer() const {
    return gameManager ? gameManager->GetComponent<engine::AudioSource>() : nullptr;
}

engine::AudioSource* SettingButtonHandler::EffectsPlayer() const {
    return SoundManager::Player();
}

void SettingButtonHandler::SetPicture(engine::Button* toggle, const std::string& sprite) {
    if (!toggle) return;
    if (auto* image = toggle->GetComponent<engine::Image>()) image->sprite = sprite;
}

void SettingButtonHandler::Start() {
    FirstTimeSettingsOnTapped();

    const bool music = engine::PlayerPrefs::GetInt(BGMusic, 1) != 0;
    SetPicture(BGSound, music ? bgOn_Sprite : bgOff_Sprite);
    setMute(MusicPlayer(), !music);

    const bool effects = engine::PlayerPrefs::GetInt(SFX, 1) != 0;
    SetPicture(SFXSound, effects ? sfxOn_Sprite : sfxOff_Sprite);
    setMute(EffectsPlayer(), !effects);

    ShowAdvertsChoice();
    ShowLanguage();
    ShowLetters();

    // The music starts once its choice has been applied, so a muted run never begins with a note.
    if (auto* player = MusicPlayer(); player && player->clip && !player->IsPlaying()) player->Play();
}

void SettingButtonHandler::SetTogglesOpen(bool open) {
    const engine::Color look = open ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0};
    for (engine::Button* toggle :
         {BGSound.Get(), SFXSound.Get(), privacy.Get(), credits.Get(), noAdverts.Get(), language.Get(),
          letters.Get()}) {
        if (!toggle) continue;
        toggle->interactable = open;
        if (auto* image = toggle->GetComponent<engine::Image>()) image->color = look;
    }
    // The switch lies over the more-apps button's corner: closed, it is not there at all, so that a tap
    // reaches that button.
    if (noAdverts) noAdverts->gameObject->SetActive(open);
    if (language) language->gameObject->SetActive(open);
    if (letters) letters->gameObject->SetActive(open);
    for (auto& disc : toggleDiscs)
        if (disc) disc->color.a = open ? discAlpha : 0;
}

void SettingButtonHandler::ClosePanel() {
    if (settingsOn) settingsOn->SetActive(false);
    if (settingsOff) settingsOff->SetActive(true);
    SetTogglesOpen(false);
}

void SettingButtonHandler::SettingsOnTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    ClosePanel();
}

void SettingButtonHandler::FirstTimeSettingsOnTapped() {
    GameManager::rateUsCounter = 0;
    ClosePanel();
}

void SettingButtonHandler::SettingsOffTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    if (settingsOff) settingsOff->SetActive(false);
    if (settingsOn) settingsOn->SetActive(true);
    SetTogglesOpen(true);
}

void SettingButtonHandler::AfterGate(std::function<void()> passed) {
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    BrelkPlugin::UI::UIManager* ui = plugin ? plugin->UI() : nullptr;
    if (!ui) {
        engine::Debug::LogError(
            "SettingButtonHandler: the parental gate can't be shown: the service plugin is not running");
        return;
    }
    ui->showParentalDialog(engine::Random::Range(0, 9), engine::Random::Range(0, 9),
                           [passed = std::move(passed)](bool ok) {
                               if (ok && passed) passed();
                           });
}

void SettingButtonHandler::PrivacyTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    AfterGate([] {
        BrelkPlugin::PluginManager* p = BrelkPlugin::PluginManager::Instance();
        if (p && p->UI()) p->UI()->showConsentDialog(nullptr, true);
    });
}

void SettingButtonHandler::NoAdvertsTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    engine::Ref<SettingButtonHandler> self(this);
    AfterGate([self] {
        auto& service = BrelkPlugin::Ads::AdService::Instance();
        service.SetAdsRemoved(!service.AreAdsRemoved());
        if (self) self->ShowAdvertsChoice();
    });
}

void SettingButtonHandler::ShowAdvertsChoice() {
    SetPicture(noAdverts, BrelkPlugin::Ads::AdService::Instance().AreAdsRemoved() ? advertsOff_Sprite
                                                                                  : advertsOn_Sprite);
}

void SettingButtonHandler::LettersTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    engine::Ref<SettingButtonHandler> self(this);
    AfterGate([self] {
        LetterCase::Choose(!LetterCase::IsLower());
        if (self) self->ShowLetters();
    });
}

void SettingButtonHandler::ShowLetters() {
    if (lettersShown) lettersShown->text = std::string(LetterCase::Name(LetterCase::IsLower()));
}

void SettingButtonHandler::ShowLanguage() {
    const WordLanguage current = WordBook::Current();
    std::string code(WordLetters::Code(current));
    for (char& ch : code) ch = static_cast<char>(ch - 'a' + 'A');
    if (languageCode) languageCode->text = code;
    if (languageName) languageName->text = std::string(WordLetters::NativeName(current));
}

void SettingButtonHandler::LanguageTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    const WordLanguage current = WordBook::Current();
    size_t next = 0;
    for (size_t k = 0; k < WordLetters::kAll.size(); ++k)
        if (WordLetters::kAll[k] == current) next = (k + 1) % WordLetters::kAll.size();
    // The words and the screen texts alike; the open screen's texts change at once.
    BrelkPlugin::PluginManager::ChooseLanguage(WordLetters::kAll[next]);
    ShowLanguage();
}

void SettingButtonHandler::CreditsTapped() {
    SoundManager::PlaySound("LevelOrCategorySelect");
    if (!creditsAsked_.IsDone()) return;
    creditsAsked_ = StartRoutine(OpenCredits());
}

engine::Routine SettingButtonHandler::OpenCredits() {
    engine::WaitUntil taken{[] {
        SceneBuilder* loader = SceneBuilder::Instance();
        return !loader || (loader->PastGuard() && !loader->IsLoadRunning());
    }};
    co_await taken;
    // Closed meanwhile (the play button closes it too): the credits are no longer asked for.
    if (settingsOn && !settingsOn->ActiveSelf()) co_return;
    ClosePanel();
    GameManager::LoadScene("Credits");
}

void SettingButtonHandler::BtnClicked(engine::GameObject* obj) {
    SoundManager::PlaySound("LevelOrCategorySelect");
    if (!obj) return;
    auto* image = obj->GetComponent<engine::Image>();
    auto toggle = [&](const char* key, engine::AudioSource* player, const std::string& onSprite,
                      const std::string& offSprite) {
        const bool wasOn = engine::PlayerPrefs::GetInt(key, 1) != 0;
        setMute(player, wasOn);
        engine::PlayerPrefs::SetInt(key, wasOn ? 0 : 1);
        if (image) image->sprite = wasOn ? offSprite : onSprite;
    };
    if (obj->name == "BGMusic")
        toggle(BGMusic, MusicPlayer(), bgOn_Sprite, bgOff_Sprite);
    else if (obj->name == "SFX")
        toggle(SFX, EffectsPlayer(), sfxOn_Sprite, sfxOff_Sprite);
}
