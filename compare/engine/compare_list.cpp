// Making items from the sides' files, pairing the sides, comparing items on demand.
#include "compare/engine/compare_list.h"

#include "compare/engine/compare_texts.h"
#include "compare/engine/memory_pool.h"
#include "platform/host/host.h"

#include "compare/engine/file_bytes.h"

#include <cstring>
#include <new>

namespace vx::compare {

CompareItem::CompareItem(const ScanFile* left, const ScanFile* right)
    : left_scan_(left), right_scan_(right) {
    if (left) left_ = std::make_unique<FileText>(left->full_path());
    if (right) right_ = std::make_unique<FileText>(right->full_path());
    if (left && right) {
        std::string ln = left->relative_name(), rn = right->relative_name();
        tag_ = ln == rn ? rn : txt::format(txt::TwoNames, {ln, rn});
        if (left->size() != right->size()) {
            state_ = CompareState::SizesDiffer;
            verdict_ = txt::DifferentSizes;
        } else {
            BytesCheck c = compare_file_bytes(left_->path(), right_->path());
            binary_ = c.binary;
            if (c.verdict == BytesCheck::Equal) {
                state_ = CompareState::Same;
                verdict_ = txt::Identical;
            } else {
                state_ = CompareState::SizesDiffer;
                verdict_ = c.binary ? txt::BinaryDiffer : txt::ContentsDiffer;
                if (c.verdict == BytesCheck::Unreadable)
                    trouble_ = txt::format(txt::CannotRead, {c.failed, std::strerror(c.error)});
            }
        }
        result_ = trouble_.empty() ? txt::text(verdict_) : trouble_;
    } else if (left) {
        tag_ = left->relative_name();
        state_ = CompareState::FileInLeftOnly;
        result_ = txt::format(txt::OnlyIn, {left->tree().path()});
    } else if (right) {
        tag_ = right->relative_name();
        state_ = CompareState::FileInRightOnly;
        result_ = txt::format(txt::OnlyIn, {right->tree().path()});
    }
}

CompareItem::CompareItem(std::unique_ptr<FileText> left, std::unique_ptr<FileText> right)
    : left_(std::move(left)), right_(std::move(right)) {
    state_ = !left_    ? CompareState::FileInRightOnly
             : !right_ ? CompareState::FileInLeftOnly
                       : CompareState::Same;
}

void CompareItem::set_refine(bool refine) {
    if (refine == refine_) return;
    refine_ = refine;
    discard_results();
}

// After a comparison: a pair with a binary file gets its binary verdict; a pair whose bytes
// differ but whose lines all match under Blanks says so.
void CompareItem::settle_verdict(bool ignore_blanks) {
    if (!left_ || !right_ || !trouble_.empty()) return;
    const bool identical = verdict_ == txt::Identical;
    if (binary_) {
        result_ = txt::text(identical ? txt::Identical : txt::BinaryDiffer);
    } else if (!identical && verdict_ != 0 && ignore_blanks && compared_->all_same()) {
        result_ = txt::text(txt::BlanksOnly);
    } else if (verdict_ != 0) {
        result_ = txt::text(verdict_);
    }
}

bool CompareItem::compare(bool ignore_blanks) {
    const int mode = ignore_blanks ? 1 : 0;
    if (compared_ && compared_under_ == mode) return true;
    if (compared_) discard_results();
    // A shortage anywhere in the comparison asks the user; Retry starts it again.
    for (;;) {
        try {
            if (!left_ || !right_) {
                FileText& f = left_ ? *left_ : *right_;
                if (!f.load()) return false;
                binary_ = f.binary();
                compared_ = f.binary() ? CompareResult{}
                                       : one_sided_result(f, left_ ? Side::Left : Side::Right);
            } else {
                if (!left_->load() || !right_->load()) return false;
                binary_ = left_->binary() || right_->binary();
                if (binary_) {
                    compared_ = CompareResult{};
                    compared_->left.emplace();
                    compared_->right.emplace();
                } else {
                    compared_ = compare_lines(*left_, *right_, ignore_blanks, refine_);
                }
            }
            compared_->binary = binary_;
            compared_under_ = mode;
            settle_verdict(ignore_blanks);
            return true;
        } catch (const std::bad_alloc&) {
            compared_.reset();
            if (left_) left_->reset_links();
            if (right_) right_->reset_links();
            if (!ask_retry_after_shortage()) return false;
        }
    }
}

const CompareResult* CompareItem::result_of(bool ignore_blanks) {
    return compare(ignore_blanks) ? &*compared_ : nullptr;
}

const SectionList* CompareItem::composite(bool ignore_blanks) {
    return compare(ignore_blanks) ? &compared_->composite : nullptr;
}

const SectionList* CompareItem::left_sections(bool ignore_blanks) {
    if (!compare(ignore_blanks) || !compared_->left) return nullptr;
    return &*compared_->left;
}

const SectionList* CompareItem::right_sections(bool ignore_blanks) {
    if (!compare(ignore_blanks) || !compared_->right) return nullptr;
    return &*compared_->right;
}

void CompareItem::discard_results() {
    compared_.reset();
    compared_under_ = -1;
    if (left_) left_->reset_links();
    if (right_) right_->reset_links();
}

void CompareItem::drop_lines() {
    discard_results();
    if (left_) left_->drop_lines();
    if (right_) right_->drop_lines();
}

std::unique_ptr<CompareList> CompareList::compare_paths(std::string_view left,
                                                        std::string_view right, bool recursive,
                                                        const ItemAdded& added) {
    return compare_paths(left, right, recursive, CompareOptions{}, added);
}

std::unique_ptr<CompareList> CompareList::compare_paths(std::string_view left,
                                                        std::string_view right, bool recursive,
                                                        const CompareOptions& options,
                                                        const ItemAdded& added) {
    std::unique_ptr<CompareList> list(new CompareList());
    list->options_ = options;
    for (int side = 0; side < 2; ++side) {
        std::string_view path = side == 0 ? left : right;
        SideError why = SideError::None;
        auto tree = ScanTree::make(path, &why, ScanOptions{options.hidden});
        if (!tree) {
            int text =
                why == SideError::NotFileOrDirectory ? txt::NotFileOrDirectory : txt::CouldntFind;
            host().message_box(txt::format(text, {path}), txt::text(txt::ErrorCaption),
                               box::Ok | box::IconError);
            return nullptr;
        }
        (side == 0 ? list->left_ : list->right_) = std::move(tree);
    }
    list->pair(recursive, added);
    return list;
}

bool CompareList::troubled() const {
    if (!left_->troubles().empty() || !right_->troubles().empty()) return true;
    for (const auto& item : items_)
        if (!item->trouble().empty()) return true;
    return false;
}

namespace {

// The name order of two files' relative names, without building them when they share a
// directory path (the usual case in a walk over two trees).
int compare_relative_names(const ScanFile& a, const ScanFile& b) {
    if (a.dir->relative == b.dir->relative) return name_order(a.name, b.name);
    return name_order(a.relative_name(), b.relative_name());
}

} // namespace

bool CompareList::add(const ScanFile* l, const ScanFile* r, const ItemAdded& added) {
    items_.push_back(std::make_unique<CompareItem>(l, r));
    items_.back()->set_refine(options_.refine);
    if (added && added(*items_.back())) aborted_ = true;
    return !aborted_;
}

void CompareList::pair(bool recursive, const ItemAdded& added) {
    ScanTree& L = *left_;
    ScanTree& R = *right_;
    if (L.single_file() && R.single_file()) {
        add(&L.root().files.front(), &R.root().files.front(), added);
        return;
    }
    if (L.single_file() || R.single_file()) {
        // One file against a directory: the walk's first file with the same relative name.
        ScanTree& lone = L.single_file() ? L : R;
        ScanTree& dir = L.single_file() ? R : L;
        const ScanFile* f = &lone.root().files.front();
        const std::string want = f->relative_name();
        const ScanFile* match = nullptr;
        for (const ScanFile* g = dir.first_file(); g; g = dir.next_file(g, recursive)) {
            if (g->relative_name() == want) {
                match = g;
                break;
            }
        }
        if (L.single_file())
            add(f, match, added);
        else
            add(match, f, added);
        return;
    }
    const ScanFile* l = L.first_file();
    const ScanFile* r = R.first_file();
    while (l && r) {
        int c = compare_relative_names(*l, *r);
        if (c < 0) {
            if (!add(l, nullptr, added)) return;
            l = L.next_file(l, recursive);
        } else if (c > 0) {
            if (!add(nullptr, r, added)) return;
            r = R.next_file(r, recursive);
        } else {
            if (!add(l, r, added)) return;
            l = L.next_file(l, recursive);
            r = R.next_file(r, recursive);
        }
    }
    for (; l; l = L.next_file(l, recursive))
        if (!add(l, nullptr, added)) return;
    for (; r; r = R.next_file(r, recursive))
        if (!add(nullptr, r, added)) return;
}

} // namespace vx::compare
