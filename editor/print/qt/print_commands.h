// The print commands inside the editor: Print (5009, and the P option), Printer Setup (5010)
// and Page Setup (5011), on Qt's print system (a CUPS printer or a PDF file).
#pragma once

#include "editor/app/command_router.h"
#include "editor/app/printer.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace vx {
struct Settings;
}
namespace vx::core {
class DocumentWindow;
class Editor;
} // namespace vx::core

namespace vx::print::qt {

struct PrintHooks {
    std::function<core::DocumentWindow*()> active_window; // none without a document
    std::function<core::Editor*()> active_editor;
    std::function<void()> write_settings; // the exit writer (after Page Setup's OK)
    std::function<void(std::string_view keyword)> help;
};

class PrintCommands : public QObject, public app::Printer {
    Q_OBJECT
  public:
    PrintCommands(QWidget* frame, Settings& settings, std::string ini, PrintHooks hooks);
    ~PrintCommands() override;

    void install(app::CommandRouter& router);

    // app::Printer: the P option prints the active window (the file's, opened by start-up).
    bool available() const override { return true; }
    bool print_file(const std::string& path) override;

    // Prints the active document: the print dialog, then the job. True when it printed.
    bool print_active();
    void printer_setup();
    void page_setup();
    // A job runs (the frame is disabled).
    bool busy() const { return busy_; }

  private:
    bool print_window(core::DocumentWindow& w, bool interactive);
    QPrinter& printer();

    QPointer<QWidget> frame_;
    Settings& settings_;
    std::string ini_;
    PrintHooks hooks_;
    std::unique_ptr<QPrinter> printer_; // the kept device mode
    std::optional<int> portrait_before_two_up_;
    bool busy_ = false;
};

// Prints a file to a PDF (`pdf` non-empty) or to the default printer without a window or a
// dialog, with the page settings of `settings`: the non-interactive --print-to and --print.
// False with nothing printed when the file cannot be loaded or printed.
bool print_file_unattended(const std::string& file, const std::string& pdf,
                           const Settings& settings);

} // namespace vx::print::qt
