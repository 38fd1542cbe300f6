#pragma once
// The home screen's settings: the settings button opens a small panel with two toggles, background
// music and sound effects, the "Privacy" entry
// and the credits entry. Each toggle mutes or unmutes its player, shows its on
// or off picture, and is kept in the preference store ("BACKGROUND_MUSIC", "SFX_SOUNDS"; 1 on, 0 off,
// absent on), so that it holds across launches. "Privacy" opens the parental gate and then the privacy
// panel, where a grown-up can read, change or withdraw the consent given. "No adverts" is a grown-up's
// switch too: behind the parental gate it turns the advertising service's ads-off switch (kept in the
// preferences) on or off, and its picture shows which. The language entry shows the game's language
// ("EN", "FR", "ES" with the language's own name under it); a tap takes the next of the three and keeps it
// (PluginManager::ChooseLanguage): the screen texts change at once, the boards from then on are in it.
// "Letters" (under it, its disc showing "ABC" or "abc") is a grown-up's switch behind the gate too:
// capitals or small letters on the tiles, the word list and the picture pop-up (LetterCase, kept in the
// preferences).
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

class SettingButtonHandler : public engine::Component {
public:
    static constexpr const char* BGMusic = "BACKGROUND_MUSIC";
    static constexpr const char* SFX = "SFX_SOUNDS";

    // The music toggle (object named "BGMusic") and the effects toggle (object named "SFX").
    engine::Ref<engine::Button> BGSound;
    engine::Ref<engine::Button> SFXSound;
    // The "Privacy" entry.
    engine::Ref<engine::Button> privacy;
    // The credits entry: opens the credits screen.
    engine::Ref<engine::Button> credits;
    // The "No adverts" switch (its name is a label below it), and its pictures while adverts are shown
    // and while they are off. It is there only while the panel is open.
    engine::Ref<engine::Button> noAdverts;
    // The language entry, its short name ("FR") and its label (the language's own name: "Français").
    engine::Ref<engine::Button> language;
    engine::Ref<engine::Text> languageCode;
    engine::Ref<engine::Text> languageName;
    std::string advertsOn_Sprite, advertsOff_Sprite;
    // The "Letters" switch and the letters on its disc ("ABC" or "abc").
    engine::Ref<engine::Button> letters;
    engine::Ref<engine::Text> lettersShown;
    // Shown while the panel is open (tapping it closes the panel) / while it is closed (opens it).
    engine::Ref<engine::GameObject> settingsOn;
    engine::Ref<engine::GameObject> settingsOff;
    // The object that carries the background-music player.
    engine::Ref<engine::GameObject> gameManager;
    std::string bgOn_Sprite, bgOff_Sprite;
    std::string sfxOn_Sprite, sfxOff_Sprite;
    // Round backgrounds drawn under the toggles' pictures (like the buttons beside them), shown only while
    // the panel is open.
    std::vector<engine::Ref<engine::Image>> toggleDiscs;
    float discAlpha = 0.9f;

    // Bound to both toggles, with the tapped toggle's object.
    void BtnClicked(engine::GameObject* obj);
    // Closes the panel.
    void SettingsOnTapped();
    // Opens the panel.
    void SettingsOffTapped();
    // Closes the panel without a sound and sets the rate-us counter back to 0 (at start).
    void FirstTimeSettingsOnTapped();
    // The "Privacy" entry: the parental gate, then the privacy panel.
    void PrivacyTapped();
    // The "No adverts" switch: the parental gate, then adverts off if they were on, on if they were off.
    void NoAdvertsTapped();
    // The "Letters" switch: the parental gate, then small letters if capitals were shown, capitals if not.
    void LettersTapped();
    // The credits entry: the credits screen, through the scene history (back returns here). A tap within
    // the scene loader's guard (just after a change of screen) opens them as soon as the guard has passed,
    // the panel staying open until then, rather than closing the panel on nothing.
    void CreditsTapped();
    // The language entry: the next language of the game, kept.
    void LanguageTapped();

    engine::AudioSource* MusicPlayer() const;
    engine::AudioSource* EffectsPlayer() const;

protected:
    void Start() override;

private:
    engine::Routine OpenCredits();
    void ClosePanel();
    void SetTogglesOpen(bool open);
    static void SetPicture(engine::Button* toggle, const std::string& sprite);
    // The parental gate; passed runs only when it was passed.
    static void AfterGate(std::function<void()> passed);
    void ShowAdvertsChoice();
    void ShowLanguage();
    void ShowLetters();
    engine::RoutineHandle creditsAsked_;  // the credits asked for and waiting for the loader
};
