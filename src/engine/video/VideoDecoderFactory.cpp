/*
 * Resolves a clip to a content file by the extensions the concrete factory reports.
 */
#include "engine/video/VideoDecoderFactory.h"

#include "engine/Resources.h"

namespace engine {

std::optional<std::filesystem::path> VideoDecoderFactory::Locate(const std::string& clip) const {
    return Resources::Find(clip, Extensions());
}

}  // namespace engine
