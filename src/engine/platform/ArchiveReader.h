#pragma once
// Reading zip archives held in memory, one of the platform services: libzip on the desktop. The asset
// bundles (engine/AssetBundle.h) are zip archives; the engine asks the installed reader for the list of
// members and for the bytes of one member, and checks everything else itself.
//
// A reader never writes anything and never touches a file: the archive is bytes in memory, and a
// member's bytes come back in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ArchiveReader {
public:
    struct Entry {
        std::string name;     // as stored: '/'-separated, a folder's ends in '/'
        uint64_t size = 0;    // unpacked size as the archive states it (checked again when read)
        bool folder = false;  // a folder entry, with no bytes of its own
        bool encrypted = false;
    };

    // One opened archive; it keeps the bytes it was opened from.
    class Archive {
    public:
        virtual ~Archive() = default;
        // The members in the archive's order.
        virtual const std::vector<Entry>& Entries() const = 0;
        // The unpacked bytes of member index; false with a reason when it can't be read, is damaged
        // (its checksum does not match) or unpacks to more than maxBytes.
        virtual bool Read(size_t index, size_t maxBytes, std::string& bytes, std::string& error) = 0;
    };

    virtual ~ArchiveReader() = default;
    // Opens the bytes as a zip archive; nullptr with a reason when they are not one.
    virtual std::unique_ptr<Archive> Open(std::shared_ptr<const std::string> bytes, std::string& error) = 0;
};

}  // namespace engine
