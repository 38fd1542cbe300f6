#pragma once
// Files of the persistent folder on the desktop: plain files below a folder of the file system.
#include <filesystem>

#include "engine/platform/PersistentFiles.h"

namespace engine::desktop {

class PosixPersistentFiles final : public PersistentFiles {
public:
    // Files below root; with an empty root, below Application::PersistentDataPath() as it is at each
    // call (so a later SetPersistentDataPath is followed).
    explicit PosixPersistentFiles(std::filesystem::path root = {});

protected:
    Result DoRead(const std::string& path, std::string& bytes) override;
    // Writes a temporary file beside the target and renames it over the target.
    Result DoWrite(const std::string& path, std::string_view bytes) override;
    Result DoRemove(const std::string& path) override;
    bool DoExists(const std::string& path) override;
    Result DoCreateFolder(const std::string& path) override;
    Result DoList(const std::string& path, bool folders, std::vector<std::string>& names) override;
    Result DoRemoveFolder(const std::string& path) override;

private:
    std::filesystem::path Resolve(const std::string& path) const;

    std::filesystem::path root_;
};

}  // namespace engine::desktop
