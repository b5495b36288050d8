// Test documents for the search tests: a Document whose chain holds exactly the given blocks.
#pragma once

#include "editor/core/document.h"
#include "editor/core/text_block.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vx::search::testing {

// Builds in-memory documents from plain strings, one block per string in the order given, and
// supplies the strings and lookups that go with them. Text read from a file can be cut at line
// ends into pieces, and those pieces handed on as the blocks. An empty list passes a null chain to
// the document.
inline std::shared_ptr<core::Document> make_doc(const std::vector<std::string>& blocks,
                                                core::LineEndKind kind = core::LineEndKind::CrLf) {
    auto doc = core::Document::create(kind);
    core::TextBlock* first = nullptr;
    core::TextBlock* last = nullptr;
    for (const std::string& t : blocks) {
        core::TextBlock* b = core::new_block_with(t);
        if (!first)
            first = b;
        else
            core::link_after(last, b);
        last = b;
    }
    doc->replace_chain(first);
    return doc;
}

inline core::TextBlock* block_at(const core::Document& doc, int index) {
    core::TextBlock* b = doc.first_block();
    // Index 0 or below gives the first block; an index past the end gives null.
    while (index-- > 0 && b)
        b = b->next;
    return b;
}

// Whole lines of `text` cut into blocks of at most `limit` bytes.
inline std::vector<std::string> cut_into_blocks(const std::string& text, std::size_t limit) {
    std::vector<std::string> out(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        // A line is never split, so one longer than the limit gets a block to itself. With limit
        // 4, "ab\ncd\n" gives two blocks, since 3 + 3 exceeds 4.
        if (!out.back().empty() && out.back().size() + (end - start) > limit) out.emplace_back();
        out.back().append(text, start, end - start);
        start = end;
    }
    return out;
}

inline std::string read_file(const std::string& path) {
    // Binary mode keeps CR LF pairs as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vx::search::testing
