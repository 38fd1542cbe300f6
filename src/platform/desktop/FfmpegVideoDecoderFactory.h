#pragma once
// Makes the desktop's FFmpeg video decoders (see FfmpegVideoDecoder.h).
#include "engine/video/VideoDecoderFactory.h"

namespace engine::desktop {

class FfmpegVideoDecoderFactory : public VideoDecoderFactory {
public:
    std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                       const VideoDecodeOptions& options) override;
    std::vector<std::string> Extensions() const override;
};

}  // namespace engine::desktop
