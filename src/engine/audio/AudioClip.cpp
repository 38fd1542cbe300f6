/*
 * Creates clips from resource paths and works out how long WAV sounds last. Load serves two
 * sources, the bytes of loaded bundles and files on disk, and shares one cache between them under
 * a mutex. The cache holds weak pointers, so a clip is shared only while something else keeps it
 * alive.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {
// Walks the chunks up to the data chunk and divides its size by the byte rate from the format
// chunk: 176400 bytes at 88200 bytes per second last 2 seconds. A data chunk that comes before the
// format gives 0.
float wavLength(std::istream& in) {
    char hdr[12];
    if (!in.read(hdr, 12) || std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    // The limit ends the walk on malformed input with endless tiny chunks.
    for (int chunks = 0; in && chunks < 64; ++chunks) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Skips any format extension, plus the padding byte that follows a chunk of odd size.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate ? static_cast<float>(static_cast<double>(size) / byteRate) : 0.f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
}  // namespace

float WavLengthSeconds(const std::filesystem::path& file) {
    if (file.empty()) return 0;
    std::ifstream in(file, std::ios::binary);
    // A file that could not be opened fails the first read, which gives 0.
    return wavLength(in);
}

float WavLengthSeconds(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return wavLength(in);
}

namespace {
std::string lastPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Named(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = lastPart(path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    std::lock_guard lock(mutex);
    if (Resources::IsBundlePath(path)) {
        // A sound of a loaded bundle: no file; the backend plays it from the bundle's bytes.
        auto bytes = Resources::LoadBundled(path);
        // Checked before the cache, so a clip still held elsewhere is not returned once its bytes
        // can no longer be found.
        if (!bytes) {
            Debug::LogError("There is no sound " + path + " in the loaded bundles");
            return nullptr;
        }
        if (auto it = cache.find(path); it != cache.end())
            if (auto clip = it->second.lock(); clip && clip->file.empty()) return clip;
        auto clip = Named(path);
        clip->length = WavLengthSeconds(std::string_view(*bytes));
        cache[path] = clip;
        return clip;
    }
    // A cached clip whose file has since disappeared is looked up afresh.
    if (auto it = cache.find(path); it != cache.end())
        if (auto clip = it->second.lock(); clip && std::filesystem::exists(clip->file)) return clip;
    auto file = Resources::FindAudio(path);
    if (!file) {
        Debug::LogError("There is no sound " + path);
        return nullptr;
    }
    auto clip = Named(path);
    clip->file = *file;
    // Other formats keep length 0, meaning unknown.
    if (file->extension() == ".wav") clip->length = WavLengthSeconds(*file);
    cache[path] = clip;
    return clip;
}

}  // namespace engine
