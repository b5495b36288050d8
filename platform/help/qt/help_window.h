// The help program: one window that shows the bundled help pages, at the index or at the
// page of a keyword, with links between pages.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace vx::help {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `help_dir` holds the pages; empty: the pages were not found, and the window says so.
    explicit HelpWindow(QString help_dir, QWidget* parent = nullptr);

    void show_index();
    // The keyword's page, or the index with a note when there is no such page.
    void show_keyword(const QString& keyword);

    // What the window shows now (its file name, for tests).
    QString current_page() const { return current_; }

  private:
    void show_page(const QString& file, const QString& note = {});

    QString help_dir_;
    QTextBrowser* browser_ = nullptr;
    QString current_;
};

// The editor's help: one window, made when first asked for and closed by quit().
class HelpService {
  public:
    explicit HelpService(QString help_dir) : help_dir_(std::move(help_dir)) {}
    ~HelpService() { quit(); }
    void show_index();
    void show_keyword(const QString& keyword);
    void quit();
    HelpWindow* window() const { return window_; }

  private:
    HelpWindow* ensure();
    QString help_dir_;
    QPointer<HelpWindow> window_;
};

} // namespace vx::help
