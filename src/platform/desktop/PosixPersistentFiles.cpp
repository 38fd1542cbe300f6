#include "platform/desktop/PosixPersistentFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/Application.h"

namespace engine::desktop {
namespace {

PersistentFiles::Result Ok() {
    return {true, {}};
}
PersistentFiles::Result Error(std::string why) {
    return {false, std::move(why)};
}
std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Closes on scope exit.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

PosixPersistentFiles::PosixPersistentFiles(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path PosixPersistentFiles::Resolve(const std::string& path) const {
    return (root_.empty() ? Application::PersistentDataPath() : root_) / path;
}

PersistentFiles::Result PosixPersistentFiles::DoRead(const std::string& path, std::string& bytes) {
    Descriptor file(::open(Resolve(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return Error(errno == ENOENT ? "there is no such file" : ErrnoText(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Error(ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return Error("it is not a file");
    std::string read;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error(ErrnoText(errno));
        if (n == 0) break;
        read.append(buffer, static_cast<size_t>(n));
    }
    bytes = std::move(read);
    return Ok();
}

PersistentFiles::Result PosixPersistentFiles::DoWrite(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = Resolve(path);
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    {
        Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file.fd < 0)
            return Error(errno == ENOENT || errno == EACCES || errno == ENOTDIR
                             ? "its folder is missing or not writable"
                             : ErrnoText(errno));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                int error = n < 0 ? errno : EIO;
                ::unlink(temp.c_str());
                return Error("writing failed: " + ErrnoText(error));
            }
            done += static_cast<size_t>(n);
        }
        int closed = ::close(file.fd);
        file.fd = -1;
        if (closed != 0) {
            int error = errno;
            ::unlink(temp.c_str());
            return Error("writing failed: " + ErrnoText(error));
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return Error(ErrnoText(error));
    }
    return Ok();
}

PersistentFiles::Result PosixPersistentFiles::DoRemove(const std::string& path) {
    const std::filesystem::path target = Resolve(path);
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? Ok() : Error(ErrnoText(errno));
    if (S_ISDIR(info.st_mode)) return Error("it is a folder");
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) return Error(ErrnoText(errno));
    return Ok();
}

bool PosixPersistentFiles::DoExists(const std::string& path) {
    struct stat info {};
    return ::stat(Resolve(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixPersistentFiles::DoFolderExists(const std::string& path) {
    struct stat info {};
    return ::stat(Resolve(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

PersistentFiles::Result PosixPersistentFiles::DoCreateFolder(const std::string& path) {
    const std::filesystem::path target = Resolve(path);
    if (::mkdir(target.c_str(), 0755) == 0) return Ok();
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Ok();
    if (error == EEXIST) return Error("a file is in its place");
    if (error == ENOENT || error == ENOTDIR) return Error("its parent folder is missing");
    return Error(ErrnoText(error));
}

PersistentFiles::Result PosixPersistentFiles::DoList(const std::string& folder,
                                                     std::vector<std::string>& names) {
    const std::filesystem::path target = Resolve(folder);
    DIR* dir = ::opendir(target.c_str());
    if (!dir) return Error(errno == ENOENT ? "there is no such folder" : ErrnoText(errno));
    std::vector<std::string> found;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::stat((target / name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) found.push_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) return Error(ErrnoText(error));
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return Ok();
}

}  // namespace engine::desktop
