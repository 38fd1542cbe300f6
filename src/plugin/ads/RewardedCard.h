#pragma once
// The house rewarded ad on the screen: a progress bar fills over `seconds` of the frame clock; its one
// button reads "Skip" while the bar fills and "Done" once it is full. The button tells the advertising
// service which of the two it was.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace BrelkPlugin::Ads {

class RewardedCard : public engine::Component {
public:
    float seconds = 5;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Image> buttonFace;
    engine::Ref<engine::Text> buttonLabel;
    std::string skipText = "Skip", doneText = "Done";

    bool HasRun() const { return elapsed_ >= seconds; }
    // The button: completed once the card has run, skipped before.
    void Pressed();

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    float elapsed_ = 0;
    bool pressed_ = false;
};

}  // namespace BrelkPlugin::Ads
