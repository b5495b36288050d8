// File text of any shape: the chunked reader agrees with a plain byte-by-byte model of
// loading (line ends, NULs, final Ctrl+Z, tabs, the last line end, line limits), every block
// stays whole and below 64K unless it holds one line, and a run of primitive edits keeps the store
// consistent.
#include "editor/core/edit_view.h"
#include "editor/core/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vx::core;

namespace {

struct Model {
    ReadStatus status = ReadStatus::Ok;
    std::string text;
    LineEndKind kind = LineEndKind::CrLf;
};

// Loading as the editor describes it, one byte at a time.
Model model_load(std::string in, bool replace, std::optional<LineEndKind> to) {
    Model m;
    if (in.empty()) return m;
    LineEndKind file_kind = classify_line_ends(in);
    if (in.find('\0') != std::string::npos) {
        if (!replace) {
            m.status = ReadStatus::Declined;
            return m;
        }
        for (char& c : in)
            if (c == 0) c = static_cast<char>(255);
    }
    if (!in.empty() && in.back() == kCtrlZ) in.pop_back();
    m.kind = to ? *to : file_kind;
    LineEnd le = line_end_of(m.kind);
    if (to && file_kind != *to) {
        LineEnd from = line_end_of(file_kind);
        std::string out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i] != from.first()) {
                out += in[i];
                continue;
            }
            out.append(le.view());
            if (from.length == 2 && i + 1 < in.size() && in[i + 1] == from.bytes[1]) ++i;
        }
        in = out;
    }
    std::string out = in; // tabs and every other byte are kept as they are
    // The last line gets its line end; one cut short is completed.
    std::size_t at = 0, last_start = 0;
    bool complete = true;
    while (at < out.size()) {
        last_start = at;
        std::size_t len = line_length_at(out.data(), out.size(), at, le);
        std::string_view line(out.data() + at, len);
        if (visible_length(line, le) > kMaxLineLength) {
            m.status = ReadStatus::LineTooLong;
            return m;
        }
        std::size_t p = line.find(le.first());
        complete = p != std::string_view::npos && p + le.length == len;
        at += len;
    }
    if (!out.empty() && !complete) {
        std::string_view last(out.data() + last_start, out.size() - last_start);
        if (le.length == 2 && !last.empty() && last.find(le.first()) == last.size() - 1)
            out += le.bytes[1];
        else
            out.append(le.view());
    }
    m.text = out;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Header: chunk size, answers and kinds; then the file; edits take the file's tail bytes.
    std::size_t chunk = 1 + data[0] % 64 * 37;
    bool replace = data[1] & 1;
    std::optional<LineEndKind> to;
    if (data[1] & 2) to = static_cast<LineEndKind>((data[1] >> 2) & 3);
    std::string body(reinterpret_cast<const char*>(data + 3), size - 3);
    // Some inputs are repeated to reach long lines and many blocks quickly.
    std::size_t repeat = (data[2] & 0xC0) == 0xC0 ? 8 * (1 + data[2] % 61) : 1;
    if (!body.empty())
        repeat = std::max<std::size_t>(1, std::min(repeat, (std::size_t{64} << 10) / body.size()));
    std::string in;
    for (std::size_t k = 0; k < repeat; ++k)
        in += body;

    ReadRequest req;
    req.chunk = chunk;
    req.convert_to = to;
    int asked = 0;
    req.replace_nuls = [&] {
        ++asked;
        return replace;
    };
    std::size_t pos = 0;
    ByteSource src = [&](char* buf, std::size_t n) -> ssize_t {
        // Pieces of varying size, as a pipe or a slow file would give them.
        std::size_t k = std::min(n, std::min(in.size() - pos, 1 + (pos * 7 + data[2]) % 97));
        std::memcpy(buf, in.data() + pos, k);
        pos += k;
        return static_cast<ssize_t>(k);
    };
    ReadResult r = read_text(src, req);
    Model m = model_load(in, replace, to);
    if (asked > 1) std::abort();
    // Which of two refusals comes first depends on where in the file each shows.
    auto refusal = [](ReadStatus s) {
        return s == ReadStatus::Declined || s == ReadStatus::LineTooLong;
    };
    if (r.status != m.status && !(refusal(r.status) && refusal(m.status))) std::abort();
    if (r.status != ReadStatus::Ok) return 0;
    auto doc = Document::create(r.kind);
    doc->set_line_end_kind(r.kind);
    doc->replace_chain(r.first);
    if (!in.empty() && r.kind != m.kind) std::abort();
    if (doc->text() != m.text) std::abort();
    if (doc->count_lines() != (r.lines ? r.lines : 1)) std::abort();
    if (!doc->check()) std::abort();
    // Blocks hold at most 16128 bytes of text, unless one line alone is longer.
    for (TextBlock* b = doc->first_block(); b; b = b->next)
        if (b->used > kLoadBlockText && block_line_count(*b, doc->line_end()) != 1) std::abort();

    // A few primitive edits driven by the input's bytes.
    auto view = EditView::create(doc, true);
    if (!view || !view->check()) std::abort();
    for (std::size_t i = 0; i + 2 < in.size() && i < 300; i += 3) {
        auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
        LineRecord* cur = view->current_line();
        switch (a % 6) {
        case 0:
            view->insert_text(cur, b % 40, std::string(1 + b % 5, 'k'));
            break;
        case 1:
            view->remove_text(cur, b % 20, 1 + b % 7);
            break;
        case 2:
            view->split_line(cur, b % 30);
            break;
        case 3:
            view->join_lines(cur);
            break;
        case 4:
            view->locate_line(1 + b * 3u);
            break;
        case 5:
            if (view->cursor_down()) view->top_to_cursor();
            break;
        }
        if (i % 30 == 0 && !view->check()) std::abort();
    }
    if (!view->check()) std::abort();
    return 0;
}
