// Syntax colours on the screen: a real C header and a real Python module in the document
// window, counted pixel by pixel, and a repaint that starts in the middle of a long comment.
#include "editor/colour/colour_service.h"
#include "editor/core/document_files.h"
#include "editor/core/editing.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/qt/view_painter.h"
#include "platform/host/fake_host.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <fstream>
#include <glob.h>
#include <map>

namespace vx::colour {
namespace {

// Paints files in a shown EditWidget and judges the colours by counting pixels in the grabbed
// image. Painted ties a document, its editor, the scheme cache and the colour service to one
// widget; it loads the file and attaches the service before the window is shown, and the tests
// then take images with shot(). The counts are compared with lower bounds, because the exact
// number of pixels depends on the font. The last test instead compares images: a strip painted
// alone must equal the same strip of the full paint.
const std::string kSyntaxDir = std::string(VX_SOURCE_DIR) + "/editor/colour/syntax";

// qRgb sets the alpha byte to 255, so 0x00CC00 becomes 0xFF00CC00, the form in which count()
// stores its keys.
QRgb rgb(Rgb c) {
    return qRgb((c >> 16) & 255, (c >> 8) & 255, c & 255);
}

// A document window on a file, coloured by the shipped syntax files.
struct Painted {
    FakeHost host;
    // The order of these members matters: the view is made from doc, and the editor from the view
    // and the options.
    std::shared_ptr<core::Document> doc = core::Document::create(core::LineEndKind::Lf);
    std::unique_ptr<core::EditView> ev = core::EditView::create(doc, true);
    core::EditOptions options;
    std::unique_ptr<core::Editor> editor = std::make_unique<core::Editor>(*ev, options);
    // Left empty here, because Qt needs its application object before the first widget, and the
    // constructor sets that up first.
    std::unique_ptr<view::EditWidget> widget;
    // Only the shipped directory is searched, so a user's own syntax files cannot change the
    // result.
    SchemeCache cache{{kSyntaxDir}};
    std::unique_ptr<ColourService> service;
    std::string path;

    explicit Painted(const std::string& file) : path(file) {
        vx::testing::qt_app();
        // The result is kept rather than asserted, so that each test can choose between skipping
        // and failing.
        ok = core::load_file(*ev, path, core::FileOptions{}) == core::LoadStatus::Ok;
        ColourService::Hooks h;
        // The hook captures this, so the object has to stay where it was built for as long as the
        // service is used.
        h.name_of = [this](const core::EditView&) { return path; };
        service = std::make_unique<ColourService>(h, cache);
        widget = std::make_unique<view::EditWidget>(*ev, *editor, options);
        widget->set_colour_source(*service);
        widget->resize(900, 600);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }
    const ColourScheme& scheme() {
        // Holds the scheme for the returned reference. It is shared by all Painted objects, and
        // the next call replaces it.
        static std::shared_ptr<const ColourScheme> keep;
        keep = cache.scheme_for(path, "");
        return *keep;
    }
    QImage shot() {
        // Lets pending resize and paint events run first, so that the image shows the widget's
        // current state.
        QApplication::processEvents();
        QImage img(widget->viewport()->size(), QImage::Format_RGB32);
        widget->viewport()->render(&img);
        return img;
    }
    static std::map<QRgb, int> count(const QImage& img) {
        std::map<QRgb, int> n;
        // The alpha byte is forced to 255 so that the keys compare equal to the values of qRgb.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++n[img.pixel(x, y) | 0xFF000000u];
        return n;
    }
    // Member initialisers run before the constructor's body, so the load result assigned there is
    // not overwritten.
    bool ok = false;
};

int pixels(const std::map<QRgb, int>& n, Rgb c) {
    auto it = n.find(rgb(c));
    return it == n.end() ? 0 : it->second;
}

TEST(ColourPaint, SystemCHeader) {
    Painted w("/usr/include/stdio.h");
    if (!w.ok) GTEST_SKIP() << "no /usr/include/stdio.h";
    const ColourScheme& s = w.scheme();
    const QImage img = w.shot();
    const auto n = Painted::count(img);
    // The licence header in the comment colour, the directives in the preprocessor colour.
    EXPECT_GT(pixels(n, s.comment_colour(1)), 1000);
    const Rgb directive = s.colour_of(*s.keywords().find("include"));
    EXPECT_GT(pixels(n, directive), 100);
    // If the two colours were equal, the comment text alone could satisfy the count for the
    // directives.
    EXPECT_NE(directive, s.comment_colour(1));
}

TEST(ColourPaint, PythonModule) {
    glob_t g{};
    if (::glob("/usr/lib/python3*/textwrap.py", 0, nullptr, &g) != 0) GTEST_SKIP();
    // The path is copied into a std::string, so the glob list can be freed straight after.
    Painted w(g.gl_pathv[0]);
    ::globfree(&g);
    ASSERT_TRUE(w.ok);
    const ColourScheme& s = w.scheme();
    const auto n = Painted::count(w.shot());
    EXPECT_GT(pixels(n, s.comment_colour(1)), 100); // the module's docstring
    EXPECT_GT(pixels(n, s.comment_colour(2)), 500); // the "#" comments below it
    EXPECT_GT(pixels(n, s.keyword_colour()), 10);   // import, class, def
    EXPECT_GT(pixels(n, s.quote_colour('\'')), 50); // '...' texts of __all__
}

TEST(ColourPaint, RepaintStartingInsideALongComment) {
    const std::string file = ::testing::TempDir() + "/long_comment.c";
    {
        // The inner scope closes the stream, which puts the whole text on disk before the file is
        // loaded.
        std::ofstream out(file);
        out << "int a; /* licence\n";
        for (int i = 0; i < 1500; ++i)
            out << "   line of the licence " << i << "\n";
        out << "   end */ int b;\n";
    }
    Painted w(file);
    ASSERT_TRUE(w.ok);
    w.widget->model().go_to_line(1200, true); // far below the comment's start
    w.widget->refresh();
    const QImage whole = w.shot();
    // Only rows 5 and 6 painted again, as an uncovered strip is.
    view::ViewModel& model = w.widget->model();
    const int ch = model.geometry().cell.h();
    QImage part = whole.copy();
    // Red marks the strip, so any pixel that paint_rows leaves untouched makes the images differ.
    view::fill({&part, {}, part.rect()}, QRect(0, 5 * ch, part.width(), 2 * ch), qRgb(255, 0, 0));
    view::CellAtlas atlas;
    atlas.reset(Qt::white);
    // The strip starts inside the comment, and its opening marker is far above; the service has to
    // supply the right state without those rows being painted in this call.
    view::paint_rows({&part, {}, part.rect()}, atlas, model, nullptr,
                     QRect(0, 5 * ch, part.width(), 2 * ch), view::PaintStyle{}, w.service.get());
    EXPECT_EQ(part, whole);
    const auto n = Painted::count(part.copy(0, 5 * ch, part.width(), 2 * ch));
    EXPECT_GT(pixels(n, w.scheme().comment_colour(1)), 50);
    EXPECT_EQ(n.count(qRgb(0, 0, 0)), 0u) << "no text in the plain ink";
    std::remove(file.c_str());
}

} // namespace
} // namespace vx::colour
