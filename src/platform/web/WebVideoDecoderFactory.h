#pragma once
// Videos in the browser: the page plays each clip in a video element of its own (WebVideoDecoder), and
// the backend draws that element into the canvas where the clip's VideoImage is. The clips are files
// beside the page (scripts/stage-web-media puts them there, out of the packed data), fetched and decoded
// by the browser; their resource path is their address relative to the page ("Video/intro" is
// Video/intro.webm). Whether a clip is there shows when the browser tries it: a missing or undecodable
// one fails soon after Play, with the browser's reason.
#include "engine/video/VideoDecoderFactory.h"

namespace engine::web {

class WebVideoDecoderFactory final : public VideoDecoderFactory {
public:
    std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                       const VideoDecodeOptions& options) override;
    // WebM (VP9 pictures, Opus sound): what the build makes, and what every current browser plays.
    std::vector<std::string> Extensions() const override { return {".webm"}; }
    std::optional<std::filesystem::path> Locate(const std::string& clip) const override;
};

}  // namespace engine::web
