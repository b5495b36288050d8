// The generated program text of the search benchmarks.
#include "bench/search_source.h"

#include <sys/stat.h>

#include <cstdio>

namespace vx::bench {

std::uint64_t file_size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void make_search_source(const std::string& path) {
    // A file that is already long enough is kept whatever it holds, so after a change to the
    // generator the old one must be deleted.
    if (file_size(path) >= kSearchSourceBytes) return;
    const char* words[] = {
        "int",   "return", "static", "count", "buffer",   "index", "length", "result", "node",
        "next",  "data",   "size",   "flags", "offset",   "table", "entry",  "state",  "error",
        "while", "char",   "const",  "void",  "unsigned", "long",  "printf", "memcpy", "alloc",
        "free",  "list",   "item",   "key",   "hash",     "line",  "text",   "Alpha",  "Beta"};
    const char* punct[] = {" = ", "(", ");", " + ", ", ", "->", "[", "] ", " * ", " { "};
    // Written under another name and renamed at the end, so an interrupted run leaves no partial
    // file at `path`.
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    // Failure is silent here; the caller finds it by checking the file size.
    if (!f) return;
    // The seed must not be zero, or the shifts and xors below would return zero forever.
    std::uint32_t seed = 2463534242u;
    auto rnd = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    std::uint64_t written = 0;
    bool planted = false;
    std::string line;
    while (written < kSearchSourceBytes) {
        line.assign(4 * (rnd() % 4), ' ');
        int n = 2 + static_cast<int>(rnd() % 7);
        for (int k = 0; k < n; ++k) {
            line += words[rnd() % (sizeof words / sizeof *words)];
            line += punct[rnd() % (sizeof punct / sizeof *punct)];
        }
        if (rnd() % 5 == 0) line += kSearchCommon;
        line += '\n';
        // With 209715200 bytes the mark is 207618048. The flag keeps the lines from being planted
        // again on later passes.
        if (!planted && written > kSearchSourceBytes / 100 * 99) {
            // No semicolon follows foobar, because the regular expression searched for ends in
            // `$`.
            line += "    call(Zanzibar_quokka_77);\n    x = foobar\n    QuixoticZebra;\n";
            planted = true;
        }
        std::fwrite(line.data(), 1, line.size(), f);
        // The last line may run past the target, so the finished file passes the size test above.
        written += line.size();
    }
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
}

} // namespace vx::bench
