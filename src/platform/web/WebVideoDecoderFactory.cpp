#include "platform/web/WebVideoDecoderFactory.h"

#include "platform/web/WebVideoDecoder.h"

namespace engine::web {

std::unique_ptr<VideoDecoder> WebVideoDecoderFactory::Open(const std::filesystem::path& file,
                                                           const VideoDecodeOptions& options) {
    return std::make_unique<WebVideoDecoder>(file.generic_string(), options.stream);
}

std::optional<std::filesystem::path> WebVideoDecoderFactory::Locate(const std::string& clip) const {
    // Resource paths are the game's own names: no scheme, no way up, nothing the page would read as
    // another address.
    if (clip.empty() || clip.front() == '/' || clip.find("..") != std::string::npos ||
        clip.find_first_of(":?#\\") != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(clip + Extensions().front());
}

}  // namespace engine::web
