#pragma once
// Starts decoders for video files. The program installs one with its platform services
// (PlatformServices::video); VideoPlayer asks it for a decoder of each clip it plays.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoDecoderFactory {
public:
    virtual ~VideoDecoderFactory() = default;
    // A decoder that opens the file and decodes it on a thread of its own. It never fails here: a file
    // that cannot be opened or decoded shows as the status Failed, soon after.
    virtual std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                               const VideoDecodeOptions& options) = 0;
    // The file name extensions of the videos it plays, with their dots, most preferred first.
    virtual std::vector<std::string> Extensions() const = 0;
    // Where the clip with this resource path ("Video/intro") is, for Open; nothing when there is none.
    // By default a file of the content folders with one of the Extensions(); a factory whose videos live
    // elsewhere (a browser's, beside the page) says where.
    virtual std::optional<std::filesystem::path> Locate(const std::string& clip) const;
};

}  // namespace engine
