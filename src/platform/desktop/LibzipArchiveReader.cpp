/*
 * Reads zip archives that are held in memory. Open lays a libzip source over the caller's bytes,
 * opens it read-only and lists the members once; Read then unpacks one member at a time, chosen by
 * its place in that list and bounded by the caller's limit. Failures come back as null or false
 * with a short reason in error. The archive shares ownership of the bytes, because libzip goes on
 * reading from them for as long as it is open.
 */
#include "platform/desktop/LibzipArchiveReader.h"

#include <zip.h>

#include <limits>

namespace engine::desktop {
namespace {

// The text belongs to the error object, so it is copied out before that object is finished or its
// archive closed.
std::string errorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown libzip error";
}

class LibzipArchive final : public ArchiveReader::Archive {
public:
    LibzipArchive(std::shared_ptr<const std::string> bytes, zip_t* archive)
        : bytes_(std::move(bytes)), archive_(archive) {}
    // Closes without writing anything back. It runs before bytes_ is released, so libzip's source
    // is still valid while it closes.
    ~LibzipArchive() override { zip_discard(archive_); }
    LibzipArchive(const LibzipArchive&) = delete;
    LibzipArchive& operator=(const LibzipArchive&) = delete;

    // Lists the members; false with a reason when the directory can't be read.
    bool List(std::string& error) {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        if (count < 0) {
            error = "its directory can't be read";
            return false;
        }
        // Entry i describes libzip's member i; Read depends on this, so no member may be left out
        // or moved.
        entries_.reserve(static_cast<size_t>(count));
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            // One member that can't be read, or has no name, fails the whole archive.
            if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_NAME)) {
                error =
                    "member " + std::to_string(i) + " can't be read: " + errorText(zip_get_error(archive_));
                return false;
            }
            ArchiveReader::Entry e;
            e.name = st.name;
            // A size the directory doesn't give counts as 0, and Read then refuses the member if
            // it unpacks to anything.
            e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
            // Zip has folders as members whose name ends in a slash, such as "maps/".
            e.folder = !e.name.empty() && e.name.back() == '/';
            e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
            entries_.push_back(std::move(e));
        }
        return true;
    }

    const std::vector<ArchiveReader::Entry>& Entries() const override { return entries_; }

    // Unpacks a whole member; bytes is changed only on success, so a failed read leaves the
    // caller's string as it was.
    bool Read(size_t index, size_t maxBytes, std::string& bytes, std::string& error) override {
        if (index >= entries_.size()) {
            error = "there is no member " + std::to_string(index);
            return false;
        }
        const ArchiveReader::Entry& entry = entries_[index];
        if (entry.encrypted) {
            error = "it is encrypted";
            return false;
        }
        // Refuses by the stated size before unpacking anything, which also bounds the reserve
        // below.
        if (entry.size > maxBytes) {
            error = "it unpacks to " + std::to_string(entry.size) + " bytes, more than " +
                    std::to_string(maxBytes);
            return false;
        }
        zip_file_t* file = zip_fopen_index(archive_, index, 0);
        if (!file) {
            error = errorText(zip_get_error(archive_));
            return false;
        }
        // The stated size may lie: read up to one byte past the limit, and let libzip check the
        // checksum at the end of the member.
        std::string out;
        out.reserve(static_cast<size_t>(entry.size));
        char buffer[64 * 1024];
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                error = errorText(zip_file_get_error(file));
                ok = false;
                break;
            }
            if (n == 0) break;
            // Tested before the append, so out never grows past maxBytes. With a limit of 100000
            // and two full reads of 65536, the second would make 131072 and is refused.
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                error = "it unpacks to more than " + std::to_string(maxBytes) + " bytes";
                ok = false;
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        zip_fclose(file);
        // A member that ends early or runs on is refused too: 60 bytes where the directory states
        // 100 is an error.
        if (ok && out.size() != entry.size) {
            error = "it unpacks to " + std::to_string(out.size()) + " bytes, not the " +
                    std::to_string(entry.size) + " its directory states";
            ok = false;
        }
        if (ok) bytes = std::move(out);
        return ok;
    }

private:
    // Keeps alive the memory that archive_ reads from.
    std::shared_ptr<const std::string> bytes_;
    zip_t* archive_;
    std::vector<ArchiveReader::Entry> entries_;
};

}  // namespace

std::unique_ptr<ArchiveReader::Archive> LibzipArchiveReader::Open(std::shared_ptr<const std::string> bytes,
                                                                  std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "it is empty";
        return nullptr;
    }
    // libzip counts in signed 64-bit numbers, so a larger buffer could not be described to it.
    if (bytes->size() > static_cast<size_t>(std::numeric_limits<zip_int64_t>::max())) {
        error = "it is too large";
        return nullptr;
    }
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The source reads the caller's bytes in place; the archive keeps them alive.
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &zerror);
    if (!source) {
        error = errorText(&zerror);
        zip_error_fini(&zerror);
        return nullptr;
    }
    // ZIP_CHECKCONS makes libzip compare the directory with the members' own headers and refuse an
    // archive where they disagree.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
    if (!archive) {
        error = "it is not a zip archive (" + errorText(&zerror) + ")";
        zip_error_fini(&zerror);
        // libzip takes over the source only when opening succeeds; after a failure it still has to
        // be freed here.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&zerror);
    // From here the object owns the zip handle, so a failed List closes it on return. Moving the
    // pointer leaves the bytes where they are, and the source stays valid.
    auto opened = std::make_unique<LibzipArchive>(std::move(bytes), archive);
    if (!opened->List(error)) return nullptr;
    return opened;
}

}  // namespace engine::desktop
