/*
 * Turns the text of a menu file into a tree of entries, or into one error message with its line.
 * The text is cut into lines first, then a single pass reads a keyword from each line and hands
 * the rest to small readers that move a shared position forward. Submenus are tracked on a stack,
 * and a script block makes the pass jump over the lines it used. The first error ends the parse
 * and the result then carries no entries. A separate walk lists the items of a finished tree.
 */
#include "editor/script/menu_text.h"

#include <cctype>
#include <optional>

namespace vx::script {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The file's lines without their line ends.
std::vector<std::string_view> split_lines(std::string_view text) {
    // These are views into the caller's text, which must outlive them. Empty lines are kept so
    // that index + 1 is the line number; a final line end adds no extra line.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Serves one parse: run() is called once on a fresh object. The helpers report failure through
// fail() and a false or empty return, upon which run() leaves its loop; error_ being empty is what
// means "all well so far".
class Parser {
  public:
    explicit Parser(std::string_view text) : lines_(split_lines(text)) {}

    MenuParse run() {
        MenuParse out;
        std::vector<MenuEntry*> open; // the submenus not yet ended, innermost last
        for (index_ = 0; index_ < lines_.size() && error_.empty(); ++index_) {
            line_ = lines_[index_];
            pos_ = 0;
            if (line_.find('\0') != std::string_view::npos) {
                fail("a NUL byte: this is not a menu file");
                break;
            }
            skip_blanks();
            if (at_end() || line_[pos_] == '#') continue;
            // Taken before the script is read, since a block script moves index_ to its closing
            // line.
            const int line_no = static_cast<int>(index_) + 1;
            const std::string keyword = read_keyword();
            // Looked up again for each line, because the innermost open submenu may have changed.
            std::vector<MenuEntry>& here = open.empty() ? out.menu.entries : open.back()->children;
            if (keyword == "item") {
                MenuEntry e;
                e.kind = MenuEntry::Kind::Item;
                e.line = line_no;
                std::optional<std::string> title = read_quoted("a title in double quotes");
                if (!title) break;
                if (title->empty()) {
                    fail("the title is empty");
                    break;
                }
                e.title = std::move(*title);
                skip_blanks();
                // A quote after the title starts the help text, so a script that itself begins
                // with a quote needs a help text, if only "", before it.
                if (!at_end() && line_[pos_] == '"') {
                    std::optional<std::string> help = read_quoted("a help text");
                    if (!help) break;
                    e.help = std::move(*help);
                }
                if (!read_script(e.script, e.script_line, "the item has no script")) break;
                here.push_back(std::move(e));
            } else if (keyword == "separator") {
                if (!end_of_entry()) break;
                MenuEntry e;
                e.kind = MenuEntry::Kind::Separator;
                e.line = line_no;
                here.push_back(std::move(e));
            } else if (keyword == "menu") {
                // With seven submenus open an eighth is still accepted; with eight open the next
                // one fails.
                if (static_cast<int>(open.size()) >= kMaxMenuDepth) {
                    fail("submenus are nested too deep");
                    break;
                }
                std::optional<std::string> title = read_quoted("a title in double quotes");
                if (!title) break;
                if (title->empty()) {
                    fail("the title is empty");
                    break;
                }
                if (!end_of_entry()) break;
                MenuEntry e;
                e.kind = MenuEntry::Kind::Submenu;
                e.line = line_no;
                e.title = std::move(*title);
                here.push_back(std::move(e));
                // The pointer stays valid while the submenu is open: new entries go into its
                // children, and the vector holding it does not grow until 'end' has popped it.
                open.push_back(&here.back());
            } else if (keyword == "end") {
                if (open.empty()) {
                    fail("'end' without a 'menu'");
                    break;
                }
                if (!end_of_entry()) break;
                open.pop_back();
            } else if (keyword == "startup") {
                if (!open.empty()) {
                    fail("the start-up script belongs outside the submenus");
                    break;
                }
                // An empty startup can stand for "none yet" because read_script never succeeds
                // with an empty script.
                if (!out.menu.startup.empty()) {
                    fail("a second start-up script");
                    break;
                }
                if (!read_script(out.menu.startup, out.menu.startup_line,
                                 "the start-up script is empty"))
                    break;
            } else {
                // No break is needed: fail() sets error_, and the loop condition stops on it.
                fail(keyword.empty() ? std::string("a line must start with a keyword")
                                     : "unknown keyword '" + keyword + "'");
            }
        }
        if (error_.empty() && !open.empty()) {
            // The error points at the innermost unclosed 'menu' line, not at the end of the file
            // where it was noticed.
            error_line_ = open.back()->line;
            error_ = "the menu \"" + open.back()->title + "\" has no 'end'";
        }
        if (!error_.empty()) {
            out.error = error_;
            out.error_line = error_line_;
            // Entries read before the error are dropped, so a caller never gets half a menu.
            out.menu = MenuText{};
            return out;
        }
        out.ok = true;
        return out;
    }

  private:
    bool at_end() const { return pos_ >= line_.size(); }

    void skip_blanks() {
        while (!at_end() && blank(line_[pos_]))
            ++pos_;
    }

    void fail(std::string what) {
        // The first error is kept; a later one would only hide the cause.
        if (!error_.empty()) return;
        error_ = std::move(what);
        error_line_ = static_cast<int>(index_) + 1;
    }

    // Letters, lower-cased; at most a few so a binary line makes a short message.
    std::string read_keyword() {
        std::string word;
        while (!at_end() && std::isalpha(static_cast<unsigned char>(line_[pos_]))) {
            // Letters past the 24th are still consumed, just not stored.
            if (word.size() < 24)
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(line_[pos_])));
            ++pos_;
        }
        return word;
    }

    std::optional<std::string> read_quoted(const char* what) {
        skip_blanks();
        if (at_end() || line_[pos_] != '"') {
            fail(std::string("expected ") + what);
            return std::nullopt;
        }
        ++pos_;
        std::string text;
        while (!at_end()) {
            const char c = line_[pos_++];
            if (c == '"') return text;
            if (c == '\\' && !at_end() && (line_[pos_] == '"' || line_[pos_] == '\\')) {
                text += line_[pos_++];
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                fail("a control character inside quotes");
                return std::nullopt;
            }
            text += c;
        }
        fail("a text in quotes has no closing quote");
        return std::nullopt;
    }

    // After the entry only blanks or a comment.
    bool end_of_entry() {
        skip_blanks();
        if (at_end() || line_[pos_] == '#') return true;
        fail("unexpected text after the entry");
        return false;
    }

    // The rest of the line, or the lines of a <<WORD block.
    bool read_script(std::string& script, int& script_line, const char* empty_message) {
        skip_blanks();
        // A '#' here belongs to the script; it starts no comment as it does after 'separator' or
        // 'end'.
        std::string_view rest = line_.substr(pos_);
        while (!rest.empty() && blank(rest.back()))
            rest.remove_suffix(1);
        if (rest.empty()) {
            fail(empty_message);
            return false;
        }
        if (const std::optional<std::string_view> word = block_word(rest)) {
            const std::size_t start = index_;
            for (std::size_t k = start + 1; k < lines_.size(); ++k) {
                std::string_view l = lines_[k];
                while (!l.empty() && blank(l.front()))
                    l.remove_prefix(1);
                while (!l.empty() && blank(l.back()))
                    l.remove_suffix(1);
                // The closing word is compared with its case, unlike the keywords.
                if (l == *word) {
                    // The lines go in with their own blanks, each ended by LF even where the file
                    // had CR LF.
                    for (std::size_t j = start + 1; j < k; ++j) {
                        script += lines_[j];
                        script += '\n';
                    }
                    script_line = static_cast<int>(start) + 2;
                    // Leaves the pass on the closing line; the loop in run() then steps to the
                    // line after it.
                    index_ = k;
                    if (script.empty()) {
                        // Set back so that fail() names the <<WORD line, not the closing one.
                        index_ = start;
                        fail(empty_message);
                        return false;
                    }
                    return true;
                }
            }
            fail("no line '" + std::string(*word) + "' ends the script");
            return false;
        }
        script = std::string(rest);
        script_line = static_cast<int>(index_) + 1;
        return true;
    }

    // WORD of "<<WORD" (a letter or '_', then letters, digits and '_'), if the text is that.
    static std::optional<std::string_view> block_word(std::string_view rest) {
        // At least one character must follow "<<". Text that does not fit, such as "<<END x", is
        // no error: it is taken as a one-line script.
        if (rest.size() < 3 || rest.substr(0, 2) != "<<") return std::nullopt;
        const std::string_view word = rest.substr(2);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto c = static_cast<unsigned char>(word[i]);
            const bool ok = std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c));
            if (!ok) return std::nullopt;
        }
        return word;
    }

    std::vector<std::string_view> lines_;
    // Counts from 0; also moved by read_script.
    std::size_t index_ = 0;
    std::string_view line_;
    std::size_t pos_ = 0;
    std::string error_;
    int error_line_ = 0;
};

void collect(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& out) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Item) out.push_back(&e);
        if (e.kind == MenuEntry::Kind::Submenu) collect(e.children, out);
    }
}

} // namespace

MenuParse parse_menu_text(std::string_view text) {
    return Parser(text).run();
}

// The pointers lead into menu, so they hold only as long as it lives and its entries are not
// changed.
std::vector<const MenuEntry*> menu_items_in_order(const MenuText& menu) {
    std::vector<const MenuEntry*> items;
    collect(menu.entries, items);
    return items;
}

} // namespace vx::script
