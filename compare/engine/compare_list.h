// CompareItem and CompareList: the pairs of files of a comparison, classified by presence and
// size, each compared line by line on demand.
#pragma once

#include "compare/engine/compare_state.h"
#include "compare/engine/file_text.h"
#include "compare/engine/line_compare.h"
#include "compare/engine/scan_tree.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::compare {

// What a comparison takes in and how it matches lines.
struct CompareOptions {
    bool hidden = false; // names beginning with "." take part (never inside .git and the like)
    bool refine = true;  // the refinement pass after the anchored matching
};

class CompareItem {
  public:
    // A pair from the two sides' files (either may be none, not both). With both present and
    // of equal size their bytes are compared at once: different bytes give SizesDiffer with
    // "contents differ" ("binary files differ" when either is binary).
    CompareItem(const ScanFile* left, const ScanFile* right);
    // A pair of two files by path, without a scan (tests, fuzzing, the editor).
    CompareItem(std::unique_ptr<FileText> left, std::unique_ptr<FileText> right);

    CompareState state() const { return state_; }
    const std::string& tag() const { return tag_; }
    const std::string& result() const { return own_result_ ? *own_result_ : *result_; }
    // The files' texts, made on first use (a list of thousands of items reads few).
    FileText* left_file() { return file(left_, left_scan_); }
    FileText* right_file() { return file(right_, right_scan_); }
    const ScanFile* left_scan() const { return left_scan_; }
    const ScanFile* right_scan() const { return right_scan_; }
    // Empty, or why the item could not be judged (a file that could not be read): trouble.
    const std::string& trouble() const { return trouble_; }
    // Whether either file is binary: known from the byte comparison, or once compared. A
    // binary item is never cut into lines; its expanded view shows result().
    bool binary() const { return binary_; }

    // The refinement pass (on by default); changing it discards the results.
    void set_refine(bool refine);
    bool refine() const { return refine_; }

    // The section lists; each compares the item first when needed. None when a file could
    // not be read or memory ran out (the item then shows nothing).
    const SectionList* composite(bool ignore_blanks);
    const SectionList* left_sections(bool ignore_blanks);
    const SectionList* right_sections(bool ignore_blanks);
    // The whole result, compared when needed; none as above.
    const CompareResult* result_of(bool ignore_blanks);

    // Forgets the comparison (links and hashes too); the lines stay loaded.
    void discard_results();
    // Discards the results and frees both files' lines; they are read again on next use.
    void drop_lines();

  private:
    bool compare(bool ignore_blanks);
    void settle_verdict(bool ignore_blanks);
    bool has_left() const { return left_ || left_scan_; }
    bool has_right() const { return right_ || right_scan_; }
    void set_result(int number);
    static FileText* file(std::unique_ptr<FileText>& f, const ScanFile* scan) {
        if (!f && scan) f = std::make_unique<FileText>(scan->full_path());
        return f.get();
    }

    const ScanFile* left_scan_ = nullptr;
    const ScanFile* right_scan_ = nullptr;
    std::unique_ptr<FileText> left_, right_;
    CompareState state_ = CompareState::Same;
    std::string tag_;
    // The verdict text: shared by all items with the same text, or the item's own.
    const std::string* result_ = nullptr;
    std::unique_ptr<std::string> own_result_;
    int verdict_ = 0; // the text number of the verdict from presence, size and bytes
    std::string trouble_;
    bool binary_ = false;
    bool refine_ = true;
    std::unique_ptr<CompareResult> compared_; // a pointer: most items of a list stay uncompared
    int compared_under_ = -1;                 // the ignore-blanks setting of `compared_`
};

class CompareList {
  public:
    // Called after each new item; returning true (abort) ends the pairing.
    using ItemAdded = std::function<bool(const CompareItem&)>;

    // Makes both sides; on failure shows "Couldn't find %s" (or why the path cannot be
    // compared) under the caption "Error" and returns none. Otherwise pairs the sides; names
    // pair exactly (Makefile and makefile are two files).
    static std::unique_ptr<CompareList> compare_paths(std::string_view left, std::string_view right,
                                                      bool recursive, const ItemAdded& added = {});
    static std::unique_ptr<CompareList> compare_paths(std::string_view left, std::string_view right,
                                                      bool recursive, const CompareOptions& options,
                                                      const ItemAdded& added = {});

    ScanTree& left_tree() { return *left_; }
    ScanTree& right_tree() { return *right_; }
    std::vector<std::unique_ptr<CompareItem>>& items() { return items_; }
    bool aborted() const { return aborted_; }
    // True when anything could not be read: a directory of either side, a link cycle, or a
    // file of an item (see CompareItem::trouble).
    bool troubled() const;

    // Pairs the two sides' files in name order (used by compare_paths).
    void pair(bool recursive, const ItemAdded& added);

  private:
    CompareList() = default;
    bool add(const ScanFile* l, const ScanFile* r, const ItemAdded& added);

    std::unique_ptr<ScanTree> left_, right_;
    std::vector<std::unique_ptr<CompareItem>> items_;
    bool aborted_ = false;
    CompareOptions options_;
};

} // namespace vx::compare
