#pragma once
// Decides when to ask whether the user likes the app.
//
// For now it only records that it was asked: tryShowDialog logs and counts. The prompt itself (the
// rated flag, the star dialog and its routine) comes with the rate-us flow.
#include "engine/Component.h"
#include "engine/Object.h"

namespace BrelkPlugin::UI::RateUs {

class LovingTheGame : public engine::Component {
public:
    // The single instance; created on a new scene object that survives scene loads when there is none.
    static LovingTheGame* Instance();

    // Asks for the rate-us prompt. Counts the call and logs it.
    void tryShowDialog();
    // How often tryShowDialog has been called on this instance.
    int requests() const { return requests_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int requests_ = 0;
    static engine::Ref<LovingTheGame> instance;
};

}  // namespace BrelkPlugin::UI::RateUs
