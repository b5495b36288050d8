// Making items from the sides' files, pairing the sides, comparing items on demand.
#include "compare/engine/compare_list.h"

#include "compare/engine/compare_texts.h"
#include "compare/engine/memory_pool.h"
#include "platform/host/host.h"

#include <new>

namespace vx::compare {

CompareItem::CompareItem(const ScanFile* left, const ScanFile* right)
    : left_scan_(left), right_scan_(right) {
    if (left) left_ = std::make_unique<FileText>(left->full_path());
    if (right) right_ = std::make_unique<FileText>(right->full_path());
    if (left && right) {
        std::string ln = left->relative_name(), rn = right->relative_name();
        tag_ = left->folded_relative_name() == right->folded_relative_name()
                   ? rn
                   : txt::format(txt::TwoNames, {ln, rn});
        const bool same_size = left->size() == right->size();
        state_ = same_size ? CompareState::Same : CompareState::SizesDiffer;
        result_ = txt::text(same_size ? txt::Identical : txt::DifferentSizes);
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
                compared_ = one_sided_result(f, left_ ? Side::Left : Side::Right);
            } else {
                if (!left_->load() || !right_->load()) return false;
                compared_ = compare_lines(*left_, *right_, ignore_blanks);
            }
            compared_under_ = mode;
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
    std::unique_ptr<CompareList> list(new CompareList());
    for (int side = 0; side < 2; ++side) {
        std::string_view path = side == 0 ? left : right;
        SideError why = SideError::None;
        auto tree = ScanTree::make(path, &why);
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

namespace {

// The file after f in its own directory (the walk is not moved).
const ScanFile* next_in_dir(const ScanFile* f) {
    const auto& files = f->dir->files;
    std::size_t i = static_cast<std::size_t>(f - files.data());
    return i + 1 < files.size() ? &files[i + 1] : nullptr;
}

} // namespace

bool CompareList::add(const ScanFile* l, const ScanFile* r, const ItemAdded& added) {
    items_.push_back(std::make_unique<CompareItem>(l, r));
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
        const std::string want = f->folded_relative_name();
        const ScanFile* match = nullptr;
        for (const ScanFile* g = dir.first_file(); g; g = dir.next_file(g, recursive)) {
            if (g->folded_relative_name() == want) {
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
        std::string lf = l->folded_relative_name(), rf = r->folded_relative_name();
        int c = name_order(lf, rf);
        if (c == 0) {
            // Names that differ only in case: an exact twin on the other side wins, so that
            // "A.c a.c" against "a.c" pairs a.c with a.c and lists A.c alone.
            std::string ln = l->relative_name(), rn = r->relative_name();
            if (ln != rn) {
                if (const ScanFile* t = next_in_dir(l); t && t->relative_name() == rn)
                    c = -1;
                else if (const ScanFile* u = next_in_dir(r); u && u->relative_name() == ln)
                    c = 1;
            }
        }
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
