#include "platform/help/qt/help_window.h"

#include "platform/help/help_pages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace vx::help {

HelpWindow::HelpWindow(QString help_dir, QString title, QString missing, QWidget* parent)
    : QWidget(parent, Qt::Window), help_dir_(std::move(help_dir)), missing_(std::move(missing)) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(title);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    if (!help_dir_.isEmpty()) browser_->setSearchPaths({help_dir_});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 520);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { current_ = QFileInfo(url.path()).fileName(); });
}

void HelpWindow::show_page(const QString& file) {
    if (help_dir_.isEmpty()) {
        current_.clear();
        browser_->setPlainText(missing_);
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(QDir(help_dir_).filePath(file)));
    current_ = file;
}

void HelpWindow::show_index() {
    show_page(QString::fromUtf8(kIndexPage.data(), static_cast<int>(kIndexPage.size())));
}

void HelpWindow::show_keyword(const QString& keyword) {
    const QString page = QString::fromStdString(page_for_keyword(keyword.toStdString()));
    if (!page.isEmpty() && !help_dir_.isEmpty() && QFile::exists(QDir(help_dir_).filePath(page))) {
        show_page(page);
        return;
    }
    show_index();
}

HelpWindow* HelpService::ensure() {
    if (!window_) window_ = new HelpWindow(help_dir_, title_, missing_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    return window_;
}

void HelpService::bring_up(HelpWindow* w) {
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
        window_->close();
        delete window_;
    }
}

} // namespace vx::help
