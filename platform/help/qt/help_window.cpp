/*
 * Shows the help pages in a text browser with a toolbar, and manages the single window that does
 * so. Requests for the index or a keyword end in show_page, which loads a file; a search loads a
 * made-up URL whose page HelpBrowser builds when asked for it. Changes of page come back through
 * sourceChanged, which keeps the current page's name and the results flag in step. HelpService
 * makes the window on demand, picks its page and then brings it up.
 */
#include "platform/help/qt/help_window.h"

#include "platform/help/help_pages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWindow>

namespace vx::help {
namespace {

// The pages' own links are files; a search's results are made on demand under this scheme.
constexpr const char* kSearchScheme = "help-search";

// The results of a search as a page: each page found a link with a piece of its text.
QString results_page(const QString& help_dir, const HelpTexts& texts, const QString& q) {
    const std::vector<PageMatch> found = search_pages(help_dir.toStdString(), q.toStdString());
    QString html = QStringLiteral("<html><body>");
    if (found.empty()) {
        // The query goes in before the escaping, so what the user typed shows as text and is not
        // read as markup.
        html += QStringLiteral("<p>%1</p>").arg(texts.none_found.arg(q).toHtmlEscaped());
    } else {
        html += QStringLiteral("<h2>%1</h2><ul>").arg(texts.found.arg(q).toHtmlEscaped());
        for (const PageMatch& m : found) {
            const QUrl url =
                QUrl::fromLocalFile(QDir(help_dir).filePath(QString::fromStdString(m.page)));
            // All three places are filled by one arg call: an encoded URL may hold a sequence such
            // as %3F, which a later call would take for place 3.
            html += QStringLiteral("<li><a href=\"%1\">%2</a><br>%3</li>")
                        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                             QString::fromStdString(m.title).toHtmlEscaped(),
                             QString::fromStdString(m.excerpt).toHtmlEscaped());
        }
        html += QStringLiteral("</ul>");
    }
    return html + QStringLiteral("</body></html>");
}

class HelpBrowser final : public QTextBrowser {
  public:
    HelpBrowser(const QString& help_dir, const HelpTexts& texts, QWidget* parent)
        : QTextBrowser(parent), help_dir_(help_dir), texts_(texts) {}
    QVariant loadResource(int type, const QUrl& name) override {
        // The query travels in the URL, so a results page can be built from its address alone,
        // also when the history leads back to it.
        if (name.scheme() == QLatin1String(kSearchScheme))
            return results_page(
                help_dir_, texts_,
                QUrlQuery(name).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
        return QTextBrowser::loadResource(type, name);
    }

  private:
    // References to the HelpWindow's own members, not copies: the browser may load pages only
    // while those members are alive.
    const QString& help_dir_;
    const HelpTexts& texts_;
};

} // namespace

HelpWindow::HelpWindow(QString help_dir, HelpTexts texts, QWidget* parent)
    : QWidget(parent, Qt::Window), help_dir_(std::move(help_dir)), texts_(std::move(texts)) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(texts_.title);
    browser_ = new HelpBrowser(help_dir_, texts_, this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    if (!help_dir_.isEmpty()) browser_->setSearchPaths({help_dir_});

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto action = [this, bar](const char* icon, const QString& text, QKeySequence key) {
        QAction* a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), text);
        a->setShortcut(key);
        return a;
    };
    back_ = action("go-previous", texts_.back, QKeySequence::Back);
    forward_ = action("go-next", texts_.forward, QKeySequence::Forward);
    home_ = action("go-home", texts_.home, QKeySequence(Qt::ALT | Qt::Key_Home));
    // The history starts empty; from then on the two availability signals switch these actions.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, &HelpWindow::show_index);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    search_field_ = new QLineEdit(this);
    search_field_->setPlaceholderText(texts_.search);
    search_field_->setClearButtonEnabled(true);
    search_field_->setMaximumWidth(260);
    auto* gap = new QWidget(bar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(gap);
    bar->addWidget(search_field_);
    connect(search_field_, &QLineEdit::returnPressed, this,
            [this] { search(search_field_->text()); });
    // Has no button. It is added to the window for its shortcut alone, which goes to the search
    // field and selects the old text so that typing replaces it.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        search_field_->setFocus(Qt::ShortcutFocusReason);
        search_field_->selectAll();
    });
    addAction(find);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    resize(640, 520);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // The flag still describes the page being left, so it is read before the next line
        // overwrites it.
        const bool from_results = showing_results_;
        showing_results_ = url.scheme() == QLatin1String(kSearchScheme);
        current_ = showing_results_ ? QString() : QFileInfo(url.path()).fileName();
        // A page opened from a search's results shows where the first word is.
        if (from_results && !showing_results_) {
            const QString first = query_.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
            if (!first.isEmpty()) browser_->find(first);
        }
    });
}

void HelpWindow::search(const QString& query) {
    // Trims the ends and makes inner runs of blanks one space: "  key   file " becomes "key file".
    // A query of blanks alone leaves the page as it is.
    const QString q = query.simplified();
    if (q.isEmpty() || help_dir_.isEmpty()) return;
    // The results are a page of the window's history, so Back and Forward pass through it.
    QUrl url;
    url.setScheme(QString::fromLatin1(kSearchScheme));
    url.setQuery(QUrlQuery{{QStringLiteral("q"), q}});
    query_ = q;
    // The type is stated because the URL names no file from which it could be told.
    browser_->setSource(url, QTextDocument::HtmlResource);
}

void HelpWindow::show_page(const QString& file) {
    // Without a help directory there is no file to load, so the browser gets the plain message and
    // no page counts as current.
    if (help_dir_.isEmpty()) {
        current_.clear();
        browser_->setPlainText(texts_.missing);
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(QDir(help_dir_).filePath(file)));
    // Set here as well as by the sourceChanged handler, so the name is right even if the source
    // was this page already.
    current_ = file;
}

void HelpWindow::show_index() {
    show_page(QString::fromUtf8(kIndexPage.data(), static_cast<int>(kIndexPage.size())));
}

void HelpWindow::show_keyword(const QString& keyword) {
    const QString page = QString::fromStdString(page_for_keyword(keyword.toStdString()));
    // A keyword without a letter or digit gives an empty name, which would lead to the directory
    // itself; it goes to the index like a page that does not exist.
    if (!page.isEmpty() && !help_dir_.isEmpty() && QFile::exists(QDir(help_dir_).filePath(page))) {
        show_page(page);
        return;
    }
    show_index();
}

HelpWindow* HelpService::ensure() {
    // The window deletes itself when the user closes it, and the QPointer then turns null, so the
    // next request makes a new one.
    if (!window_) window_ = new HelpWindow(help_dir_, texts_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    return window_;
}

void HelpService::bring_up(HelpWindow* w) {
    // Must come first: a widget that was never shown may have no window handle yet, and the
    // transient parent could not be set below.
    w->show();
    // Asked for from a dialog (its Help button): the window belongs to that dialog for the
    // time being, so the dialog's modality does not block it and the pages can be read and
    // followed while the dialog waits. Asked for from the menus, it belongs to nobody again
    // (a window manager may hide the windows of a dialog that has gone).
    QWidget* modal = QApplication::activeModalWidget();
    if (QWindow* own = w->windowHandle())
        own->setTransientParent(modal && modal != w ? modal->windowHandle() : nullptr);
    w->raise();
    w->activateWindow();
}

void HelpService::show_index() {
    HelpWindow* w = ensure();
    w->show_index();
    bring_up(w);
}

void HelpService::show_keyword(const QString& keyword) {
    HelpWindow* w = ensure();
    w->show_keyword(keyword);
    bring_up(w);
}

void HelpService::quit() {
    if (window_) {
        // With WA_DeleteOnClose, close() only schedules the deletion for the event loop. The
        // delete destroys the window at once, so nothing depends on the loop still running; if the
        // pointer is already null it does nothing.
        window_->close();
        delete window_;
    }
}

} // namespace vx::help
