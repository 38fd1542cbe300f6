#pragma once
// Zip archives in memory on the desktop, through libzip. Nothing is unpacked to disk.
#include "engine/platform/ArchiveReader.h"

namespace engine::desktop {

class LibzipArchiveReader final : public ArchiveReader {
public:
    std::unique_ptr<Archive> Open(std::shared_ptr<const std::string> bytes, std::string& error) override;
};

}  // namespace engine::desktop
