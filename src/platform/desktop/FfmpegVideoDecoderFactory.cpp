#include "platform/desktop/FfmpegVideoDecoderFactory.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

#include "platform/desktop/FfmpegVideoDecoder.h"

namespace engine::desktop {

FfmpegVideoDecoderFactory::FfmpegVideoDecoderFactory() {
    // The libraries' own messages would go to stderr; what goes wrong reaches the game's log through the
    // decoder's status instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::unique_ptr<VideoDecoder> FfmpegVideoDecoderFactory::Open(const std::filesystem::path& file,
                                                              const VideoDecodeOptions& options) {
    return std::make_unique<FfmpegVideoDecoder>(file, options);
}

std::vector<std::string> FfmpegVideoDecoderFactory::Extensions() const {
    return {".webm", ".mkv", ".ogv"};
}

}  // namespace engine::desktop
