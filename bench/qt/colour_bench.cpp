// colour-open-end-200MB-c: open a 200 MB C file and go to its last line, painted with syntax
// colours, against the same with colouring off. colour-type-end-200MB-c: type 1,000 characters
// at the end of that file, each painted, against the same at its start.
#include "bench/qt/view_bench_util.h"

#include "editor/colour/colour_service.h"
#include "editor/core/document_files.h"
#include "editor/keys/key_file.h"
#include "editor/resources/commands.h"
#include "editor/view/qt/key_translator.h"

#include <QKeyEvent>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace vx;
using namespace vx::bench;

namespace {

// Builds one large C file, then measures it through Window, which ties a document, its view, an
// editor, a widget and a colour service together. open_and_go_to_end times everything from loading
// to the painted last line; type_at opens the window first and times only the key events. main
// runs each pair three times and prints the ratio of the medians. The QApplication has to exist
// before the first Window.
constexpr std::size_t kFileBytes = 200u << 20;
// The typed text has 18 characters, so 1,000 keys make 55 full lines and the first 10 characters
// of another.
constexpr int kTyped = 1000;

const std::string kSyntaxDir = std::string(VX_SOURCE_DIR) + "/editor/colour/syntax";

// A C file of about 200 MB: functions with block comments above them, line comments, strings
// with quotes of the other kind inside, and a long licence header, in the benchmark directory.
std::string c_file() {
    const char* dir = std::getenv("BENCH_DIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/colour-200MB.c";
    struct stat st {};
    // A file of at least the wanted size is reused, so only the first run pays for writing it.
    if (::stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) >= kFileBytes)
        return path;
    std::ofstream out(path, std::ios::binary);
    out << "/* Licence header\n";
    // One comment stays open over all these lines before any code begins.
    for (int i = 0; i < 1200; ++i)
        out << " * line " << i << " of the licence text that goes on for a while\n";
    out << " */\n#include <stdio.h>\n";
    std::size_t made = 0;
    for (int f = 0; made < kFileBytes; ++f) {
        std::string s = "/*\n * Function " + std::to_string(f) +
                        ": adds the values it is given.\n */\n"
                        "static int add_" +
                        std::to_string(f) +
                        "(int a, int b) {\n"
                        "    const char* msg = \"can't /* add */ it\"; // a note\n"
                        "    char q = '\"';\n"
                        "    if (a > b) return a - b; /* short */\n"
                        "    for (int i = 0; i < b; ++i)\n"
                        "        a += i; // step\n"
                        "    return a + b;\n"
                        "}\n\n";
        // Only the functions are counted; the header comes on top, so a finished file passes the
        // size check at the next start.
        made += s.size();
        out << s;
    }
    return path;
}

// Members are built in the order they are declared, and later ones refer to earlier ones: the view
// needs the document, the editor needs the view and options, the service needs the cache. The
// service's path function captures this, so a Window has to stay where it was made.
struct Window {
    std::shared_ptr<core::Document> doc = core::Document::create(core::LineEndKind::Lf);
    std::unique_ptr<core::EditView> ev = core::EditView::create(doc, true);
    core::EditOptions options;
    std::unique_ptr<core::Editor> editor = std::make_unique<core::Editor>(*ev, options);
    std::unique_ptr<view::EditWidget> widget;
    colour::SchemeCache cache{{kSyntaxDir}};
    std::string path;
    colour::ColourService service{{[this](const core::EditView&) { return path; }, {}, {}, {}},
                                  cache};

    // Opens the file as the editor does and shows its window (painted).
    Window(const std::string& file, bool coloured) : path(file) {
        core::load_file(*ev, path, core::FileOptions{});
        widget = std::make_unique<view::EditWidget>(*ev, *editor, options);
        // The service exists in both cases; without this call the widget is simply not given it,
        // which is the only difference between the two runs.
        if (coloured) widget->set_colour_source(service);
        const view::CellSize cell = view::ScreenFont::instance().cell();
        // Room for 120 columns and 50 rows beside the margin, so each run paints the same area.
        widget->resize(view::kMargin + 120 * cell.w(), 50 * cell.h());
        widget->show();
        widget->setFocus();
        QApplication::processEvents();
    }
};

double open_and_go_to_end(const std::string& path, bool coloured) {
    // Started before the Window is made, so loading and the first paint are part of the time.
    const auto t0 = std::chrono::steady_clock::now();
    {
        Window w(path, coloured);
        w.widget->perform(cmd::EditEndOfFile);
        // repaint() paints at once, where update() would only queue it.
        w.widget->viewport()->repaint();
        QApplication::processEvents();
        // Read inside the block, so tearing the window down is not counted.
        const double t = seconds_since(t0);
        return t;
    }
}

double type_at(const std::string& path, bool at_end) {
    Window w(path, true);
    keys::KeyTable table = keys::default_key_table();
    // Key presses take the editor's own route: the translator looks them up in the default table
    // and passes command numbers to the widget.
    view::KeyTranslator translator(
        w.widget.get(), [&] { return &table; },
        keys::TranslateHooks{{}, {}, [&](std::uint16_t c) { w.widget->perform(c); }});
    translator.install();
    w.widget->perform(at_end ? cmd::EditEndOfFile : cmd::EditTopOfFile);
    QApplication::processEvents();
    static const char text[] = "x = \"a*b\"; // c/d\n";
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTyped; ++i) {
        const char c = text[i % (sizeof text - 1)];
        const int key = c == '\n' ? Qt::Key_Return : 0;
        // Qt delivers Return with a carriage return as its text; for the other characters the key
        // code is 0 and the text alone carries them.
        const QString s = c == '\n' ? QStringLiteral("\r") : QString(QChar(c));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QApplication::sendEvent(w.widget->viewport(), &press);
        w.widget->viewport()->repaint(); // each character painted
    }
    QApplication::processEvents();
    const double t = seconds_since(t0);
    // Removed once the time is taken, while the translator and the window both still exist.
    qApp->removeEventFilter(&translator);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    use_offscreen();
    QApplication app(argc, argv);
    const std::string path = c_file();
    // The result is dropped.
    open_and_go_to_end(path, false); // the file in the page cache for both
    std::vector<double> on, off;
    for (int i = 0; i < 3; ++i) {
        off.push_back(open_and_go_to_end(path, false));
        on.push_back(open_and_go_to_end(path, true));
    }
    std::printf("BENCH colour-open-end-200MB-c ours=%.6f peer=%.6f ratio=%.2f\n", median(on),
                median(off), median(on) / median(off));
    std::vector<double> end, start;
    for (int i = 0; i < 3; ++i) {
        // Each call loads the file afresh and nothing is saved, so typing in one run does not
        // change the next.
        start.push_back(type_at(path, false));
        end.push_back(type_at(path, true));
    }
    std::printf("BENCH colour-type-end-200MB-c ours=%.6f peer=%.6f ratio=%.2f\n", median(end),
                median(start), median(end) / median(start));
    return 0;
}
