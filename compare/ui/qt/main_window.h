// The comparison program's main window: menus and keys, the status bar, the table and the
// picture, the busy state with its abort flag, the commands, and the hand-off to the editor.
#pragma once

#include "compare/ui/compare_view.h"
#include "compare/ui/qt/dialogs.h"
#include "compare/ui/view_settings.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QPrinter;

namespace vx::bus {
class LocalBus;
class Server;
} // namespace vx::bus

namespace vx::compare::ui {

class TableWindow;
class PictureBar;
class StatusStrip;

namespace cmd {
inline constexpr int CompareFiles = 111;
inline constexpr int CompareDirs = 112;
inline constexpr int Print = 113;
inline constexpr int Exit = 115;
inline constexpr int SaveList = 122;
inline constexpr int EditLeft = 123;
inline constexpr int EditRight = 124;
inline constexpr int EditComposite = 125;
inline constexpr int SetEditor = 126;
inline constexpr int CopyFiles = 127;
inline constexpr int About = 131;
inline constexpr int Close = 161;
inline constexpr int Outline = 180;
inline constexpr int Expand = 181;
inline constexpr int NextChange = 182;
inline constexpr int Edited = 194;
inline constexpr int PreviousChange = 195;
inline constexpr int Blanks = 196;
inline constexpr int Picture = 197;
inline constexpr int ShowSame = 201;
inline constexpr int ShowLeftOnly = 202;
inline constexpr int ShowRightOnly = 203;
inline constexpr int ShowDifferent = 204;
inline constexpr int Abort = 551;
} // namespace cmd

// Bus messages the window serves: the editor's File > Difference activates it; a menu
// command may be posted to it.
inline constexpr std::uint32_t kActivateMessage = 6;
inline constexpr std::uint32_t kCommandMessage = 273;

class MainWindow : public QMainWindow, public TableOwner {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts serving the window class to other processes of the user.
    bool listen(bus::LocalBus& bus);
    // Compares two paths at once: two files show their expanded view, directories the outline.
    bool compare(const std::string& left, const std::string& right, bool recursive);

    void command(int id);
    bool busy() const { return busy_; }
    bool waiting() const { return waiting_; }
    int mode() const; // 0 no view, 1 outline, 2 expanded
    CompareView* view() const { return view_.get(); }
    TableWindow& table() const { return *table_; }
    PictureBar& picture() const { return *picture_; }
    StatusStrip& status() const { return *status_; }
    ViewSettings& settings() { return settings_; }
    QAction* action(int id) const;

    // The dialogs and the printer, replaceable by tests.
    std::function<std::optional<DirChoice>(const DirChoice&)> ask_directories;
    std::function<std::optional<ListRequest>(const ListRequest&)> ask_save_list;
    std::function<std::optional<CopyRequest>(const CopyRequest&)> ask_copy;
    std::function<std::optional<std::string>(const std::string&)> ask_editor;
    std::function<std::unique_ptr<QPrinter>()> make_printer;

    // The table's queries.
    bool table_size(TableProps& props) override;
    bool table_columns(std::int32_t id, int first, std::span<ColumnDesc> columns) override;
    bool table_cells(std::int32_t id, std::int32_t row, int first, std::span<Cell> cells,
                     bool printing) override;
    void table_selection_changed(const Selection& selection) override;
    void table_selection_entered(const Selection& selection) override;
    void table_closing(std::int32_t id) override;
    void table_scrolled(std::int32_t top_row) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build_menus();
    void add_key(const QKeySequence& key, int id);
    void set_checks();
    void lay_out();
    bool enter_busy();
    void leave_busy();
    bool refuse_while_busy();
    void please_wait();
    void info(int text);
    void error(int text, const std::string& arg = {}, int caption = 651);
    void new_view();
    void close_view();
    void show_names();
    bool compare_paths(const std::string& left, const std::string& right, bool recursive);
    void compare_files();
    void compare_dirs();
    void switch_to_expanded();
    void switch_to_outline();
    void store_placement(bool expanded);
    bool restore_placement(bool expanded);
    void save_list();
    void copy_files();
    void print();
    void set_editor();
    void edit(int id);
    void wait_for(int pid);
    void edited(CompareItem* item);
    void about();
    void write_setting(const char* key, int value);

    ViewSettings settings_;
    std::string settings_path_;
    TableWindow* table_ = nullptr;
    PictureBar* picture_ = nullptr;
    StatusStrip* status_ = nullptr;
    std::unique_ptr<CompareView> view_;
    std::map<int, QAction*> actions_;
    bool busy_ = false, abort_ = false;
    bool waiting_ = false, stop_waiting_ = false, close_after_wait_ = false;
    bool closing_ = false; // the window is going: the view is dropped without painting
    ListRequest list_request_;
    CopyRequest copy_request_;
    bool recursive_ = true;
    std::unique_ptr<bus::Server> server_;
};

} // namespace vx::compare::ui
