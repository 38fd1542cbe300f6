#pragma once
// Videos in the browser build: none are decoded. Each clip opens as an empty video that ends at once,
// so a player reaches its end (the splash hands over to the game) without an error; the first clip
// logs that videos are skipped here.
#include "engine/video/VideoDecoderFactory.h"

namespace engine::web {

class SkippedVideoDecoderFactory final : public VideoDecoderFactory {
public:
    std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                       const VideoDecodeOptions& options) override;
    std::vector<std::string> Extensions() const override { return {".webm"}; }
};

}  // namespace engine::web
