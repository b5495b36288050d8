/*
 * Carries out the print and setup commands. A print goes from the print dialog through a temporary
 * copy of the document or selection to run_print_job, with a progress dialog whose flag the job
 * polls. The commands share one QPrinter, so what the user sets up in one dialog holds for the
 * next job. print_file_unattended does the same work without dialogs, on a printer of its own or
 * straight into a PDF. Everything runs on the calling thread, and the interface stays alive only
 * through the event turns taken while printing.
 */
#include "editor/print/qt/print_commands.h"

#include "editor/app/settings.h"
#include "editor/core/document_files.h"
#include "editor/core/document_window.h"
#include "editor/core/editing.h"
#include "editor/core/temp_copy.h"
#include "editor/print/qt/page_setup_dialog.h"
#include "editor/print/qt/print_job.h"
#include "editor/resources/commands.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::print::qt {
namespace {

constexpr int kJobName = 224;     // "Vorelix -"
constexpr int kCannotPrint = 225; // "Cannot print %s!"
constexpr int kPrintCaption = 2513, kPrinting = 2514, kOnThe = 2515, kOn = 2516, kCancel = 2503;
constexpr int kUtf8Charset = 65001;

// The paper a PDF gets: the locale's (Letter where the locale measures in inches).
QPageSize locale_paper() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

core::CellRules rules_for(const Settings& s) {
    core::CellRules r;
    // A size below 1 becomes 8; display_line takes a remainder by this value, so 0 must not get
    // through.
    r.tab_size = s.tab_size >= 1 ? static_cast<std::uint32_t>(s.tab_size) : 8;
    r.utf8 = s.charset == kUtf8Charset;
    return r;
}

JobFacts facts_for(const core::DocumentWindow& w) {
    JobFacts f;
    f.title = w.title();
    f.modified = w.document().modified();
    f.job_time = std::time(nullptr);
    struct stat st {};
    // Without a path, or when stat fails, file_time stays empty and header_text uses the job's
    // time for %d.
    if (!w.untitled() && ::stat(w.path().c_str(), &st) == 0) f.file_time = st.st_mtime;
    return f;
}

// The progress dialog: what prints where, and Cancel.
class ProgressDialog : public QDialog {
  public:
    ProgressDialog(QWidget* parent, const QString& file, const QString& device, const QString& port)
        : QDialog(parent) {
        setWindowTitle(qtext::text(kPrintCaption));
        auto* box = new QVBoxLayout(this);
        box->addWidget(new QLabel(qtext::text(kPrinting), this));
        box->addWidget(new QLabel(file, this));
        box->addWidget(new QLabel(qtext::text(kOnThe) + QLatin1Char(' ') + device, this));
        box->addWidget(new QLabel(qtext::text(kOn) + QLatin1Char(' ') + port, this));
        auto* cancel = new QPushButton(qtext::text(kCancel), this);
        box->addWidget(cancel);
        // Only sets a flag: the dialog stays up until the job has asked and stopped.
        connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    }
    bool cancelled() const { return cancelled_; }

  private:
    bool cancelled_ = false;
};

void cannot_print(const std::string& name) {
    vx::host().message_box(vx::format_text(kCannotPrint, name), {}, box::Ok | box::IconWarning);
}

} // namespace

PrintCommands::PrintCommands(QWidget* frame, Settings& settings, std::string ini, PrintHooks hooks)
    : frame_(frame), settings_(settings), ini_(std::move(ini)), hooks_(std::move(hooks)) {}

QPrinter& PrintCommands::printer() {
    // Made when first needed: asking the print system for its printers takes a while, and a
    // start that prints nothing need not wait for it.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!settings_.printer.empty())
            printer_->setPrinterName(QString::fromStdString(settings_.printer));
    }
    return *printer_;
}

PrintCommands::~PrintCommands() = default;

// The handlers keep a pointer to this object, so it must live as long as the router can call them.
void PrintCommands::install(app::CommandRouter& router) {
    auto have_document = [this] { return hooks_.active_window && hooks_.active_window(); };
    router.set_handler(
        cmd::FilePrint, [this](std::intptr_t) { print_active(); }, have_document);
    router.set_handler(cmd::FilePrintSetup, [this](std::intptr_t) { printer_setup(); });
    router.set_handler(cmd::FilePageSetup, [this](std::intptr_t) { page_setup(); });
}

// Prints only when the path is exactly that of the active window; another open document is
// refused, not brought forward.
bool PrintCommands::print_file(const std::string& path) {
    core::DocumentWindow* w = hooks_.active_window ? hooks_.active_window() : nullptr;
    if (!w || w->path() != path) return false;
    return print_window(*w, true);
}

bool PrintCommands::print_active() {
    core::DocumentWindow* w = hooks_.active_window ? hooks_.active_window() : nullptr;
    return w && print_window(*w, true);
}

bool PrintCommands::print_window(core::DocumentWindow& w, bool interactive) {
    // The event turns taken during a job can deliver another print request, which is turned away
    // here.
    if (busy_) return false;
    core::Editor* editor = hooks_.active_editor ? hooks_.active_editor() : nullptr;
    const bool has_selection = editor && editor->selection().exists;
    bool selection_only = false;
    if (interactive) {
        QPrintDialog dialog(&printer(), frame_);
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
        // The selection choice is offered only when there is one; the code below relies on this
        // when it uses editor without a null check.
        if (has_selection) options |= QAbstractPrintDialog::PrintSelection;
        dialog.setOptions(options);
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        if (dialog.exec() != QDialog::Accepted) return false; // cancelled: silently
        selection_only = dialog.printRange() == QAbstractPrintDialog::Selection;
        const bool pdf = printer().outputFormat() == QPrinter::PdfFormat;
        // printer() picks the printer by this name when it is first made.
        settings_.printer = printer().printerName().toStdString();
        settings_.driver = pdf ? "pdf" : "cups";
        // For a PDF the port holds the output file's path, otherwise the printer's name again.
        settings_.port =
            pdf ? printer().outputFileName().toStdString() : printer().printerName().toStdString();
    }
    // Two-up prints landscape; the next one-up job gets the orientation back.
    if (settings_.two_up) {
        // Saved only by the first of several two-up jobs; a second one would find landscape and
        // store that. Portrait, two two-up jobs and then a one-up job thus ends in portrait.
        if (!portrait_before_two_up_)
            portrait_before_two_up_ = static_cast<int>(printer().pageLayout().orientation());
        printer().setPageOrientation(QPageLayout::Landscape);
    } else if (portrait_before_two_up_) {
        printer().setPageOrientation(
            static_cast<QPageLayout::Orientation>(*portrait_before_two_up_));
        portrait_before_two_up_.reset();
    }

    // Printing reads from a temporary file, so the job does not depend on the document staying
    // unchanged. It stays empty when there is no selected text or the copy could not be written.
    std::optional<std::string> file;
    if (selection_only) {
        std::optional<std::string> text = editor->selected_text();
        if (text) file = core::write_temp_text(*text);
    } else {
        file = core::write_temp_copy(w.document());
    }
    if (!file) {
        cannot_print(w.name());
        return false;
    }
    // A selection is shown under its temporary file's path, a whole document under the window's
    // name.
    const std::string shown = selection_only ? *file : w.name();
    printer().setDocName(QString::fromStdString(vx::text(kJobName) + " " + paths::name_of(shown)));

    PrintJobSpec job;
    job.file = *file;
    job.line_end = w.document().line_end_kind();
    job.rules = rules_for(settings_);
    job.charset = settings_.charset;
    job.facts = facts_for(w);
    job.header = settings_.header;
    job.footer = settings_.footer;

    // Set after the last early return, so no path leaves the flag on or the frame disabled. From
    // here the code must run down to the cleanup, which also deletes the temporary file.
    busy_ = true;
    if (frame_) frame_->setEnabled(false);
    // The last line of the dialog names the output file if there is one, otherwise the printer
    // again.
    ProgressDialog progress(frame_, QString::fromStdString(shown), printer().printerName(),
                            printer().outputFileName().isEmpty() ? printer().printerName()
                                                                 : printer().outputFileName());
    // Modal while the job runs: the frame takes no input, and requests from other programs
    // that would change a document or a window get the busy answer (queries are answered).
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QElapsedTimer since_events;
    since_events.start();
    auto cancelled = [&] {
        // The user interface gets a turn every 50 ms, not at every line.
        if (since_events.elapsed() >= 50) {
            QApplication::processEvents();
            since_events.restart();
        }
        // The flag can change only while events are processed, so a click on Cancel is seen at the
        // next turn.
        return progress.cancelled();
    };
    const bool ok = run_print_job(printer(), job, settings_, cancelled);
    // The frame is usable again and the job marked as over before any message box, which runs its
    // own event loop.
    progress.hide();
    if (frame_) frame_->setEnabled(true);
    busy_ = false;
    ::unlink(file->c_str());
    if (!ok) cannot_print(shown);
    return ok;
}

void PrintCommands::printer_setup() {
    // Qt writes accepted choices straight into the shared printer, so the result needs no handling
    // here.
    QPageSetupDialog dialog(&printer(), frame_);
    dialog.exec();
}

void PrintCommands::page_setup() {
    PageSetupDialog dialog(frame_, settings_, ini_, hooks_.help);
    // On OK the dialog has already written its page keys; the hook runs after that, and only if
    // one was given.
    if (dialog.exec() == QDialog::Accepted && hooks_.write_settings) hooks_.write_settings();
}

bool print_file_unattended(const std::string& file, const std::string& pdf,
                           const Settings& settings) {
    // Keeps the opened window for the whole function; w is used until the job's facts are
    // gathered.
    core::WindowList list;
    core::DocumentWindow* w = list.open(file);
    if (!w) return false;
    std::optional<std::string> copy = core::write_temp_copy(w->document());
    if (!copy) return false;
    PrintJobSpec job;
    job.file = *copy;
    job.line_end = w->document().line_end_kind();
    job.rules = rules_for(settings);
    job.charset = settings.charset;
    job.facts = facts_for(*w);
    job.header = settings.header;
    job.footer = settings.footer;
    bool ok = false;
    // An empty PDF path means the default printer.
    if (!pdf.empty()) {
        // In points, the unit print_pdf is given here for the paper's width and height.
        const QSizeF paper = locale_paper().size(QPageSize::Point);
        ok = print_pdf(pdf, job, settings, paper.width(), paper.height());
    } else {
        QPrinter printer(QPrinter::HighResolution);
        // This printer serves one job only, so the orientation is set outright and nothing has to
        // be restored.
        printer.setPageOrientation(settings.two_up ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
        printer.setDocName(QString::fromStdString(vx::text(kJobName) + " " + paths::name_of(file)));
        // No progress dialog here, so the cancel callback is left empty.
        ok = run_print_job(printer, job, settings, {});
    }
    ::unlink(copy->c_str());
    return ok;
}

} // namespace vx::print::qt
