/*
 * Writes a document or a text to a newly created temporary file: each entry point hands its own
 * writer to one shared helper, which opens, closes and, on failure, removes the file.
 */
#include "editor/core/temp_copy.h"

#include "editor/core/block_writer.h"
#include "platform/files/fd_io.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace vx::core {
namespace {

// Makes the file and lets `fill` write it; the name, or none (the file removed).
template <class Fill> std::optional<std::string> make_temp(Fill fill) {
    std::string dir = paths::temp_dir();
    if (dir.empty()) return std::nullopt;
    std::string name = paths::join(dir, "vorprint-XXXXXX");
    // The call overwrites the X's in `name` itself, so the unlink and the return below use the
    // real name.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    bool ok = fill(fd);
    // `close` stands first so that it runs even when `fill` failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return std::nullopt;
    }
    return name;
}

} // namespace

std::optional<std::string> write_temp_copy(const Document& doc) {
    return make_temp([&](int fd) { return write_saved_text(fd, doc); });
}

std::optional<std::string> write_temp_text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return make_temp([&](int fd) { return files::write_all(fd, text); });
}

} // namespace vx::core
