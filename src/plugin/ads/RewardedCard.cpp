#include "plugin/ads/RewardedCard.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "plugin/ads/AdService.h"

namespace BrelkPlugin::Ads {

namespace {
const engine::Color kSkipFace = engine::Color::FromHex(0xDCE3EA);
const engine::Color kDoneFace = engine::Color::FromHex(0xFFD166);
}  // namespace

void RewardedCard::Start() {
    Show();
}

void RewardedCard::Update() {
    if (pressed_) return;
    elapsed_ += engine::Time::DeltaTime();
    Show();
}

void RewardedCard::Show() {
    if (engine::Image* bar = progress.Get())
        bar->fillAmount = seconds > 0 ? std::min(1.f, elapsed_ / seconds) : 1.f;
    if (engine::Text* label = buttonLabel.Get()) label->text = HasRun() ? doneText : skipText;
    if (engine::Image* face = buttonFace.Get()) face->color = HasRun() ? kDoneFace : kSkipFace;
}

void RewardedCard::Pressed() {
    if (pressed_) return;
    pressed_ = true;
    AdService::Instance().FinishRewarded(HasRun());
}

}  // namespace BrelkPlugin::Ads
