#pragma once
// Put on a screen's canvas: when the screen starts, the cross-promotion corner button is shown in that
// canvas and, with strip set, the strip of app icons (which MoreAppsThumb shows only on the home screen).
#include "engine/Component.h"

namespace BrelkPlugin::MoreApps {

class MoreAppsOnScreen : public engine::Component {
public:
    ENGINE_CLONEABLE(MoreAppsOnScreen)
    bool strip = true;

protected:
    void Start() override;
};

}  // namespace BrelkPlugin::MoreApps
