#include "plugin/ui/rateus/RateUsDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace BrelkPlugin::UI::RateUs {

RateUsDialog::RateUsDialog(const RateUsDialog& o)
    : engine::Component(o),
      handler(o.handler),
      rateUsDialog(o.rateUsDialog),
      rateNowButton(o.rateNowButton),
      laterButton(o.laterButton) {
    copy_.Take(o);
}

std::unique_ptr<engine::Component> RateUsDialog::Clone() const {
    return std::unique_ptr<RateUsDialog>(new RateUsDialog(*this));
}

void RateUsDialog::Awake() {
    copy_.Resolve(*this);
    engine::DontDestroyOnLoad(gameObject);
    if (rateNowButton) rateNowButton->onClick.AddListener([this] { RateNow(); });
    if (laterButton) laterButton->onClick.AddListener([this] { Later(); });
}

void RateUsDialog::Start() {
    StartRoutine(Entry());
}

void RateUsDialog::Close(bool outcome) {
    if (closed_) return;
    closed_ = true;
    engine::Destroy(gameObject);
    if (auto h = handler) h(outcome);
}

void RateUsDialog::Later() {
    Close(false);
}
void RateUsDialog::RateNow() {
    Close(true);
}

void RateUsDialog::SetButtonText(const std::string& ok, const std::string& later) {
    auto labels = gameObject->GetComponentsInChildren<engine::Text>(true);
    if (labels.size() > 0) labels[0]->text = ok;
    if (labels.size() > 1) labels[1]->text = later;
}

float RateUsDialog::EaseOutElastic(float start, float end, float value) {
    const float d = end - start;
    if (value == 0) return start;
    if (value == 1) return end;
    const float twoPi = 6.2831855f;
    const float p = 0.3f;
    const float s = p / 4;  // 0.075: a quarter period
    return start + d + d * std::pow(2.f, -10.f * value) * std::sin((value - s) * twoPi / p);
}

engine::Routine RateUsDialog::Entry() {
    float p = 0;
    while (true) {
        if (engine::RectTransform* r = rateUsDialog.Get()) {
            const float k = EaseOutElastic(0.5f, 1.f, p);
            r->transform->localScale = {k, k, k};
            ++entrySteps_;
        }
        if (p == 1.f) co_return;
        p = std::min(1.f, std::max(0.f, p + 0.02f));
        co_await engine::NextFrame{};
    }
}

}  // namespace BrelkPlugin::UI::RateUs
