/*
 * Converts between the text of a project file and a ProjectSettings record, and resolves the paths
 * that depend on them. Reading goes from the file's bytes through profile::Text to parse_project;
 * writing builds an ordered key list and hands it to profile::write_strings. The three error keys
 * pass through unquote on the way in and quote_if_needed on the way out, so those two have to
 * change together. Nothing is remembered between calls.
 */
#include "editor/tools/project_settings.h"

#include "platform/paths/paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vx::tools {
namespace {

std::string value_of(const profile::Text& text, std::string_view key, std::string_view def) {
    std::string v;
    if (!text.find(kProjectSection, key, v)) return std::string(def);
    return v;
}

// A key that is present decides even when its number is 0; the default applies to an absent key
// alone.
bool flag_of(const profile::Text& text, std::string_view key, bool def) {
    std::string v;
    if (!text.find(kProjectSection, key, v)) return def;
    return profile::parse_int(v) != 0;
}

// The profile reader strips surrounding blanks, so an error key that begins or ends with one
// is written in quotes, which come off when it is read; a value that is itself in quotes gets
// a second pair, so it reads back whole.
std::string unquote(std::string v) {
    // The size test keeps a lone quote mark from serving as both the opening and the closing one.
    // One pair comes off per read, so ""a"" gives "a".
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

std::string quote_if_needed(const std::string& v) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
    if (!v.empty() && (blank(v.front()) || blank(v.back()) || quoted)) return "\"" + v + "\"";
    return v;
}

// Without HOME the result is empty, so a DIR of "~" then resolves to no directory.
std::string home_dir() {
    const char* h = std::getenv("HOME");
    return h ? h : "";
}

} // namespace

// tool_slot picks the index, so the order of the rows in kTools need not match the order of the
// arrays.
ProjectSettings::ProjectSettings() {
    for (const ToolInfo& t : kTools) {
        command[tool_slot(t.kind)] = std::string(t.default_command);
        capture[tool_slot(t.kind)] = t.default_capture;
    }
}

ProjectFile parse_project(const profile::Text& text) {
    ProjectFile f;
    ProjectSettings& p = f.settings;
    for (const ToolInfo& t : kTools) {
        const std::size_t s = tool_slot(t.kind);
        p.capture[s] = flag_of(text, t.capture_key, t.default_capture);
        p.command[s] = value_of(text, t.command_key, t.default_command);
    }
    p.name = value_of(text, "NAME", kDefaultProjectName);
    p.directory = value_of(text, "DIR", "");
    p.save_files = flag_of(text, "SAVEFILES", true);
    p.prompt = flag_of(text, "PROMPT", true);
    const CompilerPreset& gnu = preset(kGnuPreset);
    p.error_format = unquote(value_of(text, "ERRORFORMAT", gnu.format));
    p.error_order = unquote(value_of(text, "ERRORORDER", gnu.order));
    p.error_text = unquote(value_of(text, "ERRORTEXT", gnu.text));
    std::string style;
    // The style does not influence the three texts read above: a missing one takes the text of the
    // kGnuPreset row whatever style the file names.
    p.error_style = text.find(kProjectSection, "ERRORSTYLE", style)
                        ? preset_index(profile::parse_int(style))
                        : kGnuPreset;
    // Missing entries are added as empty strings to keep positions fixed: files[0] is FILE2 and
    // files[18] is FILE20.
    for (int n = kFirstProjectFile; n <= kLastProjectFile; ++n)
        f.files.push_back(value_of(text, "FILE" + std::to_string(n), ""));
    return f;
}

ProjectFile read_project(const std::string& path) {
    profile::Text text;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        text.body = s.str();
    }
    return parse_project(text);
}

bool write_project(const std::string& path, const ProjectSettings& p,
                   const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> entries;
    auto put = [&](std::string_view key, const std::string& v) {
        entries.emplace_back(std::string(key), v);
    };
    auto put_flag = [&](std::string_view key, bool v) { put(key, v ? "1" : "0"); };
    for (const ToolInfo& t : kTools)
        put_flag(t.capture_key, p.capture[tool_slot(t.kind)]);
    put_flag("SAVEFILES", p.save_files);
    put_flag("PROMPT", p.prompt);
    for (const ToolInfo& t : kTools)
        put(t.command_key, p.command[tool_slot(t.kind)]);
    put("NAME", p.name);
    put("DIR", p.directory);
    put("ERRORFORMAT", quote_if_needed(p.error_format));
    put("ERRORORDER", quote_if_needed(p.error_order));
    put("ERRORTEXT", quote_if_needed(p.error_text));
    put("ERRORSTYLE", std::to_string(p.error_style));
    for (int n = kFirstProjectFile; n <= kLastProjectFile; ++n) {
        // With three files given, n = 4 reads files[2], and from n = 5 on the index is past the
        // end, so FILE5 to FILE20 are written empty.
        const std::size_t i = static_cast<std::size_t>(n - kFirstProjectFile);
        put("FILE" + std::to_string(n), i < files.size() ? files[i] : std::string());
    }
    return profile::write_strings(path, kProjectSection, entries);
}

void apply_preset(ProjectSettings& p, int index, const std::string& custom_format,
                  const std::string& custom_order, const std::string& custom_text) {
    // The result of preset_index is what gets stored, so the test for the custom row and the row
    // lookup below work on the same value.
    p.error_style = preset_index(index);
    if (p.error_style == kCustomPreset) {
        p.error_format = custom_format;
        p.error_order = custom_order;
        p.error_text = custom_text;
        return;
    }
    const CompilerPreset& row = preset(p.error_style);
    p.error_format = std::string(row.format);
    p.error_order = std::string(row.order);
    p.error_text = std::string(row.text);
}

std::string working_directory(const std::string& dir, const std::string& project_path) {
    // This test has to come first, since front() below needs a character. A name such as "~x/src"
    // matches neither tilde form and is treated as relative.
    if (dir.empty()) return {};
    if (dir == "~") return home_dir();
    if (dir.rfind("~/", 0) == 0) return paths::join(home_dir(), dir.substr(2));
    if (dir.front() == '/') return dir;
    // The project path is made full before its directory is taken: "src" with the project
    // /p/a/X.VPJ gives /p/a/src.
    return paths::qualify(dir, paths::dir_of(paths::qualify(project_path)));
}

std::string project_path_from_setting(const std::string& setting, const std::string& config_dir) {
    const std::string fallback = paths::join(config_dir, kDefaultProjectFile);
    if (setting.empty()) return fallback;
    std::string path;
    if (setting.front() == '/')
        path = setting;
    else if (setting.rfind("~/", 0) == 0)
        path = paths::join(home_dir(), setting.substr(2));
    else
        path = paths::qualify(setting, config_dir);
    // The fallback itself is not tested, so the returned path may name no file; read_project then
    // yields the defaults.
    return ::access(path.c_str(), R_OK) == 0 ? path : fallback;
}

} // namespace vx::tools
