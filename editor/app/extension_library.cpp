#include "editor/app/extension_library.h"

#include "editor/app/vo_ext.h"
#include "editor/resources/texts.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::app {
namespace {

constexpr int kUnsafeText = 3980;      // "... is not used: ... owned by you or by root ..."
constexpr int kNotLoadableText = 3981; // "... cannot be loaded: %s"
constexpr int kNoEntryText = 3982;     // "... has no entry VO_ExtensionProc ..."

// A library may run code as the user: only a regular file that its owner (the user or
// root) alone may change.
bool safe_to_load(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::vector<std::string> ExtensionLibrary::search_dirs() {
    return {paths::config_dir(), paths::program_dir()};
}

std::unique_ptr<ExtensionLibrary> ExtensionLibrary::load(const std::vector<std::string>& dirs,
                                                         ExtensionLoad& outcome) {
    outcome = ExtensionLoad{};
    for (const std::string& dir : dirs) {
        if (dir.empty() || dir.front() != '/') continue;
        const std::string path = paths::join(dir, VO_EXT_LIBRARY);
        // The file is opened once and checked and loaded through that descriptor, so the
        // file loaded is the file checked even if the name is changed in between.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            outcome = {ExtensionLoad::Result::NotLoadable, path, std::strerror(errno)};
            return nullptr;
        }
        outcome.path = path;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !safe_to_load(st)) {
            ::close(fd);
            outcome.result = ExtensionLoad::Result::Unsafe;
            return nullptr;
        }
        const std::string by_fd = "/proc/self/fd/" + std::to_string(fd);
        struct stat proc {};
        const bool through_fd = ::stat(by_fd.c_str(), &proc) == 0 && proc.st_ino == st.st_ino &&
                                proc.st_dev == st.st_dev;
        void* handle = ::dlopen(through_fd ? by_fd.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ::close(fd);
        if (!handle) {
            const char* why = ::dlerror();
            outcome.result = ExtensionLoad::Result::NotLoadable;
            outcome.reason = why ? why : "";
            return nullptr;
        }
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, VO_EXT_ENTRY));
        if (!entry) {
            ::dlclose(handle);
            outcome.result = ExtensionLoad::Result::NoEntry;
            return nullptr;
        }
        outcome.result = ExtensionLoad::Result::Loaded;
        return std::unique_ptr<ExtensionLibrary>(new ExtensionLibrary(handle, entry, path));
    }
    return nullptr;
}

ExtensionLibrary::~ExtensionLibrary() {
    ::dlclose(handle_);
}

std::intptr_t ExtensionLibrary::call(void* window, unsigned code, std::intptr_t value) const {
    return entry_(window, handle_, code, value);
}

std::string extension_load_message(const ExtensionLoad& o) {
    switch (o.result) {
    case ExtensionLoad::Result::Unsafe:
        return format_text(kUnsafeText, o.path);
    case ExtensionLoad::Result::NotLoadable:
        return format_text(kNotLoadableText, o.path, o.reason);
    case ExtensionLoad::Result::NoEntry:
        return format_text(kNoEntryText, o.path);
    default:
        return {};
    }
}

} // namespace vx::app
