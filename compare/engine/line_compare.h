// The line comparison of two files: the whole pipeline (read, hash, match, section, pair,
// composite) and its result.
#pragma once

#include "compare/engine/compare_section.h"
#include "compare/engine/file_text.h"

#include <optional>

namespace vx::compare {

// The three section lists of a compared pair of files.
struct CompareResult {
    std::optional<SectionList> left;  // absent when there is no left file
    std::optional<SectionList> right; // absent when there is no right file
    SectionList composite;
    int passes = 0; // rounds of the matching loop (whole-file matching, sections, pairing)
    // A binary file takes part: no lines were compared and every list is empty; views show
    // the item's verdict instead.
    bool binary = false;

    // True when every composite section is Same.
    bool all_same() const;
};

// Compares two loaded files: repeats whole-file unique matching, rebuilding both section
// lists and pairing them, until a round adds no link; then builds the composite. Links and
// hashes of both files are (re)made under `ignore_blanks`. With `refine`, the refinement
// pass follows (see refine.h): it keeps that result unless it can mark fewer lines changed.
CompareResult compare_lines(FileText& left, FileText& right, bool ignore_blanks,
                            bool refine = false);

// The lines a composite marks changed: those of its one-sided and moved sections.
long changed_lines(const SectionList& composite);

// The result for a file present on one side only: its lines as one Same section numbered
// from 1 on both sides (no section for an empty file).
CompareResult one_sided_result(const FileText& file, Side side);

} // namespace vx::compare
