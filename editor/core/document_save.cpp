// The document save: every block written to the file in the one safe way files are replaced.
#include "editor/core/document_save.h"

#include "editor/core/block_writer.h"
#include "platform/files/replace_file.h"
#include "platform/paths/paths.h"

namespace vx::core {
namespace {

std::size_t text_size(TextBlock* b) {
    std::size_t n = 0;
    for (; b; b = b->next)
        n += b->used;
    return n;
}

// The name's extension: from its last '.', unless that dot opens the name.
std::size_t extension_at(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

} // namespace

std::string backup_name(const std::string& file, const FileOptions& o) {
    if (o.bk_drive.empty() && o.bk_dir.empty() && o.bk_ext.empty()) return {};
    std::string dir = paths::dir_of(file);
    std::string name = paths::name_of(file);
    std::size_t ext_at = extension_at(name);
    std::string base = name.substr(0, ext_at), ext = name.substr(ext_at);
    if (!o.bk_dir.empty()) dir = o.bk_dir;
    if (!o.bk_drive.empty()) dir = paths::join(o.bk_drive, dir);
    std::string backup;
    if (o.bk_ext.find("%n") != std::string::npos) {
        // A pattern: %n the base name, %e the file's own extension.
        for (std::size_t i = 0; i < o.bk_ext.size(); ++i) {
            if (o.bk_ext[i] == '%' && i + 1 < o.bk_ext.size() &&
                (o.bk_ext[i + 1] == 'n' || o.bk_ext[i + 1] == 'e')) {
                backup += o.bk_ext[++i] == 'n' ? base : ext;
            } else {
                backup += o.bk_ext[i];
            }
        }
    } else if (o.bk_ext.empty() || o.bk_ext == ".%e") {
        backup = name;
    } else {
        // The whole name stays, so foo.c and foo.h keep a backup each.
        backup = name + o.bk_ext;
    }
    return paths::join(dir, backup);
}

WriteResult write_document(const Document& doc, const std::string& path,
                           const FileOptions& options) {
    files::ReplaceOptions ro;
    ro.backup_name = [&](const std::string& target) { return backup_name(target, options); };
    ro.size_hint = text_size(doc.first_block());
    files::ReplaceResult r = files::replace_file(
        path, [&](int fd) { return write_saved_text(fd, doc); }, ro);
    WriteResult res;
    res.error = r.error;
    res.backup_failed = r.backup_failed;
    res.written = r.written;
    switch (r.status) {
    case files::ReplaceStatus::Ok:
        break;
    case files::ReplaceStatus::WriteFailed:
        res.status = WriteStatus::WriteFailed;
        break;
    default:
        res.status = WriteStatus::CannotCreate;
        break;
    }
    return res;
}

} // namespace vx::core
