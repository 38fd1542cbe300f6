#pragma once
// Plays a video clip on an Image. This engine has no video decoder: the player shows the clip's still
// picture (stillPicture, else the clip path as a picture) and ends after length seconds of the frame clock,
// calling loopPointReached (and starting again when isLooping).
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {

class Image;

class VideoPlayer : public Component {
public:
    std::unique_ptr<Component> Clone() const override;

    std::string clip;          // video resource path
    std::string stillPicture;  // picture shown while playing; the clip path when empty
    float length = 5;          // seconds
    bool isLooping = false;
    bool playOnAwake = false;
    Ref<Image> targetImage;  // the Image on this object when empty
    Signal<VideoPlayer*> loopPointReached;
    Signal<VideoPlayer*> started;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    // Seconds played.
    double Time() const { return time_; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Image* Target() const;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::string previousSprite_;
    bool hadPrevious_ = false;
};

}  // namespace engine
