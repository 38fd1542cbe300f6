#pragma once
// A sound by resource path ("Sounds/right"). Loading finds its file (.wav, .ogg) and reads the length of a
// WAV file from its header. A sound of a loaded asset bundle ("Bundles/...") has no file: the backend
// plays it from the bundle's bytes.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    // The clip at a resource path, or nullptr (with an error in the log) when there is no such sound.
    // Clips are shared: loading a path twice gives the same clip.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip with no file (it plays silently on a real backend, and is still recorded headless).
    static std::shared_ptr<AudioClip> Named(const std::string& path);

    std::string name;            // the last part of the path: "right"
    std::string path;            // "Sounds/right"
    std::filesystem::path file;  // empty when none
    float length = 0;            // seconds; 0 when unknown
};

// The length in seconds of a PCM WAV file, 0 when it cannot be read.
float WavLengthSeconds(const std::filesystem::path& file);
// The same of the bytes of one.
float WavLengthSeconds(std::string_view bytes);

}  // namespace engine
