#include "platform/web/WebPersistentFiles.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, lex_persist_soon, (), { LexmoraWeb.persistSoon(); });
// clang-format on

namespace engine::web {

WebPersistentFiles::WebPersistentFiles() : files_(kFolder) {}

PersistentFiles::Result WebPersistentFiles::Changed(Result r) {
    if (r) lex_persist_soon();
    return r;
}

PersistentFiles::Result WebPersistentFiles::DoRead(const std::string& path, std::string& bytes) {
    return files_.Read(path, bytes);
}
PersistentFiles::Result WebPersistentFiles::DoWrite(const std::string& path, std::string_view bytes) {
    return Changed(files_.Write(path, bytes));
}
PersistentFiles::Result WebPersistentFiles::DoRemove(const std::string& path) {
    return Changed(files_.Remove(path));
}
bool WebPersistentFiles::DoExists(const std::string& path) {
    return files_.Exists(path);
}
PersistentFiles::Result WebPersistentFiles::DoCreateFolder(const std::string& path) {
    return Changed(files_.CreateFolder(path));
}
PersistentFiles::Result WebPersistentFiles::DoList(const std::string& path, bool folders,
                                                   std::vector<std::string>& names) {
    return folders ? files_.ListFolders(path, names) : files_.ListFiles(path, names);
}
PersistentFiles::Result WebPersistentFiles::DoRemoveFolder(const std::string& path) {
    return Changed(files_.RemoveFolder(path));
}

}  // namespace engine::web
