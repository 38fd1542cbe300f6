#include "engine/video/VideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace engine {

std::unique_ptr<Component> VideoPlayer::Clone() const {
    auto copy = std::make_unique<VideoPlayer>(*this);
    copy->playing_ = copy->paused_ = false;
    copy->time_ = 0;
    copy->hadPrevious_ = false;
    return copy;
}

Image* VideoPlayer::Target() const {
    if (Image* i = targetImage.Get()) return i;
    return gameObject ? gameObject->GetComponent<Image>() : nullptr;
}

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    if (Image* img = Target()) {
        if (!hadPrevious_) {
            previousSprite_ = img->sprite;
            hadPrevious_ = true;
        }
        img->sprite = stillPicture.empty() ? clip : stillPicture;
    }
    started.Invoke(this);
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
    if (Image* img = Target(); img && hadPrevious_) img->sprite = previousSprite_;
    hadPrevious_ = false;
}

void VideoPlayer::Update() {
    if (!playing_ || paused_) return;
    time_ += Time::DeltaTime();
    if (time_ + 1e-9 < length) return;
    if (isLooping) {
        time_ = 0;
        loopPointReached.Invoke(this);
        return;
    }
    playing_ = false;
    loopPointReached.Invoke(this);
}

void VideoPlayer::OnDisable() {
    if (playing_) Stop();
}

}  // namespace engine
