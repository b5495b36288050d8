// The help program: one window that shows the bundled help pages, at the index or at the
// page of a keyword, with links between pages, Back, Forward and Home, and a search over the
// pages' text.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QTextBrowser;

namespace vx::help {

// The texts of the window, given by the program (in its language).
struct HelpTexts {
    QString title;   // the window's title
    QString missing; // shown when the pages were not found
    QString back = QStringLiteral("Back");
    QString forward = QStringLiteral("Forward");
    QString home = QStringLiteral("Home");
    QString search = QStringLiteral("Search the help"); // the search field's hint
    QString found = QStringLiteral("Help pages holding \"%1\"");
    QString none_found = QStringLiteral("No help page holds \"%1\".");
};

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `help_dir` holds the pages; empty: the pages were not found, and the window shows
    // `texts.missing` instead.
    HelpWindow(QString help_dir, HelpTexts texts, QWidget* parent = nullptr);

    void show_index();
    // The keyword's page, or the index when there is no such page.
    void show_keyword(const QString& keyword);
    // A page listing the pages that hold every word of `query`, each a link; none found: a
    // line that says so. Back returns to the page before.
    void search(const QString& query);

    // What the window shows now (its file name, for tests; empty for a search's results).
    QString current_page() const { return current_; }
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* search_field() const { return search_field_; }
    QAction* back_action() const { return back_; }
    QAction* forward_action() const { return forward_; }
    QAction* home_action() const { return home_; }

  private:
    void show_page(const QString& file);

    QString help_dir_;
    HelpTexts texts_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* search_field_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
    QString current_;
    QString query_;                // of the results shown, found in the page a result opens
    bool showing_results_ = false; // the browser shows a search's results
};

// The editor's help: one window, made when first asked for and closed by quit().
class HelpService {
  public:
    HelpService(QString help_dir, HelpTexts texts)
        : help_dir_(std::move(help_dir)), texts_(std::move(texts)) {}
    ~HelpService() { quit(); }
    void show_index();
    void show_keyword(const QString& keyword);
    void quit();
    HelpWindow* window() const { return window_; }

  private:
    HelpWindow* ensure();
    static void bring_up(HelpWindow* w);
    QString help_dir_;
    HelpTexts texts_;
    QPointer<HelpWindow> window_;
};

} // namespace vx::help
