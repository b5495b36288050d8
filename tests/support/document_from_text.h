// A document made from text the way the loader makes one: whole lines gathered into blocks,
// the line count taken, nothing modified.
#pragma once

#include "editor/core/block_builder.h"
#include "editor/core/document.h"

#include <memory>
#include <string>

namespace vx::testing {

// `block_text`: how much text one block takes (small values make chains of many blocks).
// Text without a final line end gets one, as a loaded file does.
inline std::shared_ptr<core::Document>
document_from_text(const std::string& text, core::LineEndKind kind = core::LineEndKind::Lf,
                   std::uint32_t block_text = core::kLoadBlockText) {
    auto doc = core::Document::create(kind);
    if (!text.empty()) {
        core::BlockBuilder b(doc->line_end(), block_text);
        b.append(text);
        b.finish();
        doc->replace_chain(b.release());
    }
    doc->count_lines();
    doc->set_modified(false);
    return doc;
}

} // namespace vx::testing
