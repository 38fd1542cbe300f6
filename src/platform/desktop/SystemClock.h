#pragma once
// The desktop's real clock: the monotonic clock of the system and its local wall clock.
#include "engine/platform/Clock.h"

namespace engine::desktop {

class SystemClock final : public Clock {
public:
    int64_t NanosSinceStart() override;
    double LocalUnixTime() override;
};

}  // namespace engine::desktop
