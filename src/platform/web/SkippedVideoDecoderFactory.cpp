#include "platform/web/SkippedVideoDecoderFactory.h"

#include "engine/Log.h"

namespace engine::web {
namespace {

class EmptyVideo final : public VideoDecoder {
public:
    Status GetStatus() const override { return Status::Finished; }
    VideoInfo Info() const override { return {1, 1, 0, 0, false}; }
    std::string Problem() const override { return {}; }
    void SetPlaybackTime(double) override {}
    Pick TakeFrame(double) override { return {}; }
    bool WaitForFrame(double, std::chrono::milliseconds) override { return true; }
    double DecodedEnd() const override { return 0; }
    std::shared_ptr<SoundStream> Sound() override { return nullptr; }
    Stats GetStats() const override { return {}; }
};

}  // namespace

std::unique_ptr<VideoDecoder> SkippedVideoDecoderFactory::Open(const std::filesystem::path& file,
                                                               const VideoDecodeOptions&) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        Debug::Log("The browser build plays no videos: " + file.filename().string() + " is skipped");
    }
    return std::make_unique<EmptyVideo>();
}

}  // namespace engine::web
