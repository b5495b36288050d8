// Making items from the sides' files, pairing the sides, comparing items on demand.
#include "compare/engine/compare_list.h"

#include "compare/engine/compare_texts.h"
#include "compare/engine/memory_pool.h"
#include "platform/host/host.h"

#include "compare/engine/file_bytes.h"

#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>

namespace vx::compare {

namespace {

// The built-in text of a number, made once: thousands of items share a few verdicts.
const std::string& shared_text(int number) {
    // Entries are never erased, and a std::map does not move its nodes on insertion, so items may
    // keep pointers to these strings while more are added.
    static std::map<int, std::string> made;
    auto it = made.find(number);
    if (it == made.end()) it = made.emplace(number, txt::text(number)).first;
    return it->second;
}

} // namespace

// Drops the item's own text first, so that an old message cannot stand beside the shared verdict.
void CompareItem::set_result(int number) {
    own_result_.reset();
    result_ = &shared_text(number);
}

// Settles the state of a scanned pair from sizes and bytes alone; lines are compared later, on
// demand, by compare(). A null pointer means the file is absent on that side.
CompareItem::CompareItem(const ScanFile* left, const ScanFile* right)
    : left_scan_(left), right_scan_(right), result_(&shared_text(0)) {
    if (left && right) {
        std::string ln = left->relative_name(), rn = right->relative_name();
        // Two files given by name are paired whatever they are called, so the names can differ;
        // the tag then shows both.
        tag_ = ln == rn ? std::move(rn) : txt::format(txt::TwoNames, {ln, rn});
        const std::uint64_t size = left->size(), right_size = right->size();
        if (left->size_error || right->size_error) { // gone or replaced since the scan
            // If both files failed, the left one is reported.
            const ScanFile* f = left->size_error ? left : right;
            state_ = CompareState::SizesDiffer;
            trouble_ = txt::format(txt::CannotRead, {f->full_path(), std::strerror(f->size_error)});
        } else if (size != right_size) {
            // Different sizes settle the matter without opening either file.
            state_ = CompareState::SizesDiffer;
            verdict_ = txt::DifferentSizes;
        } else {
            // By names relative to the directories: a path walk per file is most of the cost.
            std::string lp, rp; // full paths, only where a directory cannot be opened
            // The returned name points into the ScanFile or into `path`, so `lp` and `rp` must
            // outlive the comparison. There are two of them because both sides may need a full
            // path at once.
            auto at = [](const ScanFile* f, std::string& path) {
                const int d = f->tree().single_file() ? -1 : f->tree().dir_fd(*f->dir);
                if (d >= 0) return FileAt{d, f->name.c_str()};
                path = f->full_path();
                return FileAt{AT_FDCWD, path.c_str()};
            };
            // One size is enough, as the two are known to be equal here.
            BytesCheck c = compare_file_bytes(at(left, lp), at(right, rp), size);
            binary_ = c.binary;
            if (c.verdict == BytesCheck::Equal) {
                state_ = CompareState::Same;
                verdict_ = txt::Identical;
            } else {
                // SizesDiffer serves as the state for every unequal pair. Two 10-byte files with
                // different contents get it too, and only the verdict tells ContentsDiffer from
                // DifferentSizes.
                state_ = CompareState::SizesDiffer;
                verdict_ = c.binary ? txt::BinaryDiffer : txt::ContentsDiffer;
                if (c.verdict == BytesCheck::Unreadable)
                    trouble_ =
                        txt::format(txt::CannotRead, {(c.failed == 0 ? left : right)->full_path(),
                                                      std::strerror(c.error)});
            }
        }
        if (trouble_.empty())
            set_result(verdict_);
        else
            own_result_ = std::make_unique<std::string>(trouble_);
    } else if (left) {
        tag_ = left->relative_name();
        state_ = CompareState::FileInLeftOnly;
        result_ = &left->tree().only_in_text();
    } else if (right) {
        tag_ = right->relative_name();
        state_ = CompareState::FileInRightOnly;
        result_ = &right->tree().only_in_text();
    }
}

// Here the files come as texts, without a scan. Two present files start as Same with nothing
// compared yet.
CompareItem::CompareItem(std::unique_ptr<FileText> left, std::unique_ptr<FileText> right)
    : left_(std::move(left)), right_(std::move(right)), result_(&shared_text(0)) {
    state_ = !left_    ? CompareState::FileInRightOnly
             : !right_ ? CompareState::FileInLeftOnly
                       : CompareState::Same;
}

// A cached result was made under the old value, so a change discards it; setting the same value
// again keeps it.
void CompareItem::set_refine(bool refine) {
    if (refine == refine_) return;
    refine_ = refine;
    discard_results();
}

// After a comparison: a pair with a binary file gets its binary verdict; a pair whose bytes
// differ but whose lines all match under Blanks says so.
void CompareItem::settle_verdict(bool ignore_blanks) {
    // A one-sided item keeps its "only in" text, and a file that could not be read keeps its
    // message.
    if (!has_left() || !has_right() || !trouble_.empty()) return;
    const bool identical = verdict_ == txt::Identical;
    if (binary_) {
        // A pair of different sizes is not opened when the item is made, so its binary content is
        // first noticed at loading. Its text then changes from DifferentSizes to BinaryDiffer.
        set_result(identical ? txt::Identical : txt::BinaryDiffer);
    } else if (!identical && verdict_ != 0 && ignore_blanks && compared_->all_same()) {
        // Needs compared_, so this method must run after the result is stored.
        set_result(txt::BlanksOnly);
    } else if (verdict_ != 0) {
        // Puts the byte verdict back, for instance when an item that read BlanksOnly is compared
        // again with Blanks off.
        set_result(verdict_);
    }
}

// Holds one result at a time, for one Blanks mode. Asking again under the same mode is free;
// switching modes discards the result and compares anew. False means there is no result, and a
// later call tries again.
bool CompareItem::compare(bool ignore_blanks) {
    const int mode = ignore_blanks ? 1 : 0;
    if (compared_ && compared_under_ == mode) return true;
    if (compared_) discard_results();
    // A shortage anywhere in the comparison asks the user; Retry starts it again.
    for (;;) {
        try {
            FileText* l = left_file();
            FileText* r = right_file();
            if (!l || !r) {
                // At least one side must exist: with no left file the right one is used unchecked.
                FileText& f = l ? *l : *r;
                if (!f.load()) return false;
                binary_ = f.binary();
                compared_ = std::make_unique<CompareResult>(
                    f.binary() ? CompareResult{}
                               : one_sided_result(f, l ? Side::Left : Side::Right));
            } else {
                if (!l->load() || !r->load()) return false;
                binary_ = l->binary() || r->binary();
                if (binary_) {
                    // Binary files are not compared by lines. Both side lists are created empty,
                    // so left_sections() and right_sections() return an empty list for such a pair
                    // and not null.
                    compared_ = std::make_unique<CompareResult>();
                    compared_->left.emplace();
                    compared_->right.emplace();
                } else {
                    compared_ = std::make_unique<CompareResult>(
                        compare_lines(*l, *r, ignore_blanks, refine_));
                }
            }
            // Each branch above made a fresh result, so the flag is set on it here. The mode is
            // recorded only now, after nothing has failed, and settle_verdict reads the stored
            // result.
            compared_->binary = binary_;
            compared_under_ = mode;
            settle_verdict(ignore_blanks);
            return true;
        } catch (const std::bad_alloc&) {
            // Clears what the broken attempt left, the result and the links in both files, before
            // asking, so that a retry starts clean and has that memory back.
            compared_.reset();
            if (left_) left_->reset_links();
            if (right_) right_->reset_links();
            if (!ask_retry_after_shortage()) return false;
        }
    }
}

// The pointer belongs to the item and dies with the cached result: on a call with the other mode,
// a change of refine, or a discard.
const CompareResult* CompareItem::result_of(bool ignore_blanks) {
    return compare(ignore_blanks) ? compared_.get() : nullptr;
}

const SectionList* CompareItem::composite(bool ignore_blanks) {
    return compare(ignore_blanks) ? &compared_->composite : nullptr;
}

// Null has two meanings here: the comparison failed, or its result has no list for this side.
const SectionList* CompareItem::left_sections(bool ignore_blanks) {
    if (!compare(ignore_blanks) || !compared_->left) return nullptr;
    return &*compared_->left;
}

const SectionList* CompareItem::right_sections(bool ignore_blanks) {
    if (!compare(ignore_blanks) || !compared_->right) return nullptr;
    return &*compared_->right;
}

// The links in the files go together with the result they were made for; -1 matches neither mode,
// so the next compare() does the work again.
void CompareItem::discard_results() {
    compared_.reset();
    compared_under_ = -1;
    if (left_) left_->reset_links();
    if (right_) right_->reset_links();
}

// Results go first, while the lines they were made from still exist. A later compare() calls
// load() again.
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

// Scans left, then right, then pairs them. The first path that cannot be used shows a box and
// returns null, so a bad left path means the right one is never scanned.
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
    // Both trees and the options must be in place by now, since pairing reads them.
    list->pair(recursive, added);
    return list;
}

// Counts unreadable names in either tree and items with a message of their own. Names that were
// merely skipped do not count.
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
    // With the same directory on both sides only the last part can decide, which saves building
    // two strings for each step of the walk.
    if (a.dir->relative == b.dir->relative) return name_order(a.name, b.name);
    return name_order(a.relative_name(), b.relative_name());
}

} // namespace

// Returns false when pairing has to stop. The item that made the callback ask for it is already in
// the list and stays there. The refine option is set before the callback sees the item.
bool CompareList::add(const ScanFile* l, const ScanFile* r, const ItemAdded& added) {
    items_.push_back(std::make_unique<CompareItem>(l, r));
    items_.back()->set_refine(options_.refine);
    if (added && added(*items_.back())) aborted_ = true;
    return !aborted_;
}

// Three cases: two single files make one pair whatever their names, a file against a directory
// makes one item, and two directories are merged in a single pass.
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
        // The walk ends at the first match. Without one, `match` stays null and the item is
        // one-sided.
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
    // This merge relies on both walks giving files in the order compare_relative_names uses;
    // otherwise equal names could pass each other unpaired. With a, c on the left and b, c on the
    // right it adds a as left only, b as right only, then the pair c.
    const ScanFile* l = L.first_file();
    const ScanFile* r = R.first_file();
    while (l && r) {
        // The smaller name cannot turn up later on the other side, so it is added alone and only
        // its walk moves on.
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
    // At most one of these two loops has work, as the merge ends when either side runs out. An
    // empty directory leaves everything to the other side's loop.
    for (; l; l = L.next_file(l, recursive))
        if (!add(l, nullptr, added)) return;
    for (; r; r = R.next_file(r, recursive))
        if (!add(nullptr, r, added)) return;
}

} // namespace vx::compare
