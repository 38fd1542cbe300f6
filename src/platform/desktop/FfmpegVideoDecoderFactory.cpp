/*
 * Starts a decoder for each file asked for; opening happens on the decoder's own thread, so a file
 * that can't be played shows up in its status, not here.
 */
#include "platform/desktop/FfmpegVideoDecoderFactory.h"

#include "platform/desktop/FfmpegVideoDecoder.h"

namespace engine::desktop {

std::unique_ptr<VideoDecoder> FfmpegVideoDecoderFactory::Open(const std::filesystem::path& file,
                                                              const VideoDecodeOptions& options) {
    return std::make_unique<FfmpegVideoDecoder>(file, options);
}

std::vector<std::string> FfmpegVideoDecoderFactory::Extensions() const {
    return {".webm", ".mkv", ".ogv"};
}

}  // namespace engine::desktop
