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
    // `help_dir` holds the pages; empty: the pages were not found, and the window shows
    // `missing` instead. The program names the window (`title`) and gives its texts.
    HelpWindow(QString help_dir, QString title, QString missing, QWidget* parent = nullptr);

    void show_index();
    // The keyword's page, or the index when there is no such page.
    void show_keyword(const QString& keyword);

    // What the window shows now (its file name, for tests).
    QString current_page() const { return current_; }

  private:
    void show_page(const QString& file);

    QString help_dir_;
    QString missing_;
    QTextBrowser* browser_ = nullptr;
    QString current_;
};

// The editor's help: one window, made when first asked for and closed by quit().
class HelpService {
  public:
    HelpService(QString help_dir, QString title, QString missing)
        : help_dir_(std::move(help_dir)), title_(std::move(title)), missing_(std::move(missing)) {}
    ~HelpService() { quit(); }
    void show_index();
    void show_keyword(const QString& keyword);
    void quit();
    HelpWindow* window() const { return window_; }

  private:
    HelpWindow* ensure();
    static void bring_up(HelpWindow* w);
    QString help_dir_;
    QString title_;
    QString missing_;
    QPointer<HelpWindow> window_;
};

} // namespace vx::help
