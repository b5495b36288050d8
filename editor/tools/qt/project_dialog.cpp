// The Project Management dialog (800) and Configure Error Parsing (850).
#include "editor/tools/qt/project_dialog.h"

#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "editor/tools/compiler_presets.h"
#include "editor/tools/project_tools.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::tools::qt {
namespace {

using qtext::control_name;
using qtext::label;
namespace pc = project_control;

// Texts of the dialogs.
constexpr int kTitleText = 2548, kNameLabel = 2549, kDirLabel = 2550, kCompileLabel = 2551,
              kMakeLabel = 2552, kRebuildLabel = 2553, kDebugLabel = 2554, kExecuteLabel = 2555,
              kCaptureLabel = 2556, kCompilerLabel = 2557, kOpenText = 2558, kSaveText = 2559,
              kCommandsText = 2560, kSaveFilesText = 2617, kPromptText = 2618, kHelpText = 2619,
              kOkText = 2502, kCancelText = 2503, kSaveAsTitle = 2081, kOpenTitle = 2028,
              kFiltersText = 2050, kParsingTitle = 2778, kFormatLabel = 2779, kOrderLabel = 2780,
              kKeywordsLabel = 2781, kParsingHelp = 2042;
constexpr std::string_view kHelpKeyword = "projects";

// Commands and paths are the user's own bytes (UTF-8 names), not document text.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
// Encodes as UTF-8, so valid UTF-8 text that went in through q() and was not edited comes back as
// the same bytes.
std::string s(const QLineEdit* e) {
    return e->text().toStdString();
}

// Hands back the pointer it was given with its own type, so a widget can be created, numbered and
// stored in one expression. Tests find the widget by this object name.
template <class W> W* named(W* w, int id) {
    w->setObjectName(control_name(id));
    return w;
}

// The filters of text 2050, "Project Files|*.vpj|All Files|*.*|".
std::vector<std::pair<std::string, std::string>> project_filters() {
    // Cuts the text at its bars into pairs of description and pattern. For the text above, the
    // first round finds bars at 13 and 19 and stores "Project Files" with "*.vpj". The second
    // starts at 20, finds bars at 29 and 33 and stores "All Files" with "*.*", and pos becomes 34,
    // the size, which ends the loop.
    std::vector<std::pair<std::string, std::string>> out;
    const std::string t = vx::text(kFiltersText);
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::size_t a = t.find('|', pos);
        // A description without a bar after it has no pattern and is dropped.
        if (a == std::string::npos) break;
        std::size_t b = t.find('|', a + 1);
        // The last pattern may lack its closing bar; it then runs to the end of the text, and pos
        // passes the size so that the loop ends.
        if (b == std::string::npos) b = t.size();
        out.emplace_back(t.substr(pos, a - pos), t.substr(a + 1, b - a - 1));
        pos = b + 1;
    }
    return out;
}

// The three arrays below run in the order of ToolKind. Slot i also indexes command and capture in
// the project settings, so a changed order here would put one tool's command into another tool's
// field.
constexpr std::array<int, kToolCount> kCommandIds{pc::Compile, pc::Make, pc::Rebuild, pc::Debug,
                                                  pc::Execute};
constexpr std::array<int, kToolCount> kCaptureIds{
    pc::CompileCapture, pc::MakeCapture, pc::RebuildCapture, pc::DebugCapture, pc::ExecuteCapture};
constexpr std::array<int, kToolCount> kToolLabels{kCompileLabel, kMakeLabel, kRebuildLabel,
                                                  kDebugLabel, kExecuteLabel};

} // namespace

// Blocks until the dialog closes. False does not mean that nothing changed: Save and Open act on
// the project at once, and a later Cancel does not take that back.
bool run_project_dialog(QWidget* parent, ProjectTools& tools, const ProjectDialogHooks& hooks) {
    ProjectDialog dialog(parent, tools, hooks);
    return dialog.exec() == QDialog::Accepted;
}

// Builds the widgets, then connects the buttons, and fills the fields last because fill() writes
// to nearly all of the input widgets. The widgets belong to their Qt parents, so the raw pointers
// kept in the members are never deleted by hand.
ProjectDialog::ProjectDialog(QWidget* parent, ProjectTools& tools, ProjectDialogHooks hooks)
    : QDialog(parent), tools_(tools), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("ProjectDialog"));
    setWindowTitle(label(kTitleText));

    name_ = named(new QLineEdit(this), pc::Name);
    dir_ = named(new QLineEdit(this), pc::Directory);
    auto* top = new QFormLayout;
    top->addRow(label(kNameLabel), name_);
    top->addRow(label(kDirLabel), dir_);

    auto* commands = new QGroupBox(label(kCommandsText), this);
    auto* grid = new QGridLayout(commands);
    // Row 0 holds only the heading of the capture column, which is why the tools start at row 1.
    grid->addWidget(new QLabel(label(kCaptureLabel), commands), 0, 2);
    for (std::size_t i = 0; i < kToolCount; ++i) {
        const int row = static_cast<int>(i) + 1;
        commands_[i] = named(new QLineEdit(commands), kCommandIds[i]);
        commands_[i]->setMinimumWidth(360);
        captures_[i] = named(new QCheckBox(commands), kCaptureIds[i]);
        auto* l = new QLabel(label(kToolLabels[i]), commands);
        // The buddy lets the label's mnemonic key move the focus to the command field.
        l->setBuddy(commands_[i]);
        grid->addWidget(l, row, 0);
        grid->addWidget(commands_[i], row, 1);
        grid->addWidget(captures_[i], row, 2, Qt::AlignHCenter);
    }
    grid->setColumnStretch(1, 1);

    compiler_ = named(new QComboBox(this), pc::Compiler);
    // The entries follow the list order, not the preset numbers. A position in the box must
    // therefore go through preset_at_list_position(), and a preset number through
    // list_position_of(), before either is used as the other.
    for (int index : preset_list_order())
        compiler_->addItem(qtext::to_qstring(preset(index).name));
    auto* compiler_label = new QLabel(label(kCompilerLabel), this);
    compiler_label->setBuddy(compiler_);
    save_files_ = named(new QCheckBox(label(kSaveFilesText), this), pc::SaveFiles);
    prompt_ = named(new QCheckBox(label(kPromptText), this), pc::Prompt);
    auto* lower = new QGridLayout;
    lower->addWidget(compiler_label, 0, 0);
    lower->addWidget(compiler_, 0, 1);
    lower->addWidget(save_files_, 1, 0, 1, 2);
    lower->addWidget(prompt_, 2, 0, 1, 2);
    lower->setColumnStretch(2, 1);

    auto* ok = named(new QPushButton(label(kOkText), this), pc::Ok);
    auto* cancel = named(new QPushButton(label(kCancelText), this), pc::Cancel);
    auto* open = named(new QPushButton(label(kOpenText), this), pc::Open);
    auto* save = named(new QPushButton(label(kSaveText), this), pc::SaveAs);
    auto* help = named(new QPushButton(label(kHelpText), this), pc::Help);
    ok->setDefault(true);
    // With the button disabled, its click handler cannot run, so it never calls an empty help
    // function, which would throw.
    help->setEnabled(static_cast<bool>(hooks_.help));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, open, save, help})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(commands);
    left->addLayout(lower);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);

    // The local button variables hide the methods of the same name, so ok() and open() have to be
    // reached through this.
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, [this] { this->open(); });
    connect(save, &QPushButton::clicked, this, [this] { save_as(); });
    connect(help, &QPushButton::clicked, this, [this] { hooks_.help(kHelpKeyword); });
    // Only the user's choice opens Configure Error Parsing, not the filling of the list.
    connect(compiler_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int position) { compiler_chosen(position); });
    fill();
}

// Copies the project into the widgets, replacing whatever was typed there. The constructor uses it
// for the first display and open() after loading another project.
void ProjectDialog::fill() {
    const ProjectSettings& p = tools_.project();
    // The holders start from the patterns now in the project, whatever its style, so choosing the
    // custom entry offers these for editing instead of empty fields.
    custom_ = {p.error_format, p.error_order, p.error_text};
    compiler_->setCurrentIndex(static_cast<int>(list_position_of(p.error_style)));
    name_->setText(q(p.name));
    dir_->setText(q(p.directory));
    for (std::size_t i = 0; i < kToolCount; ++i) {
        commands_[i]->setText(q(p.command[i]));
        captures_[i]->setChecked(p.capture[i]);
    }
    save_files_->setChecked(p.save_files);
    prompt_->setChecked(p.prompt);
    name_->setFocus();
}

// Entries other than the custom one need no more input and take effect in apply(). The result of
// the second dialog is not needed: on Cancel it leaves custom_ as it was, and the list stays on
// the custom entry.
void ProjectDialog::compiler_chosen(int position) {
    if (preset_at_list_position(static_cast<std::size_t>(position)) != kCustomPreset) return;
    run_error_parsing_dialog(this, custom_, hooks_.help);
}

// Writes to the project in memory only; saving is left to the callers. The fields are taken as
// they are, without checks, so an empty command stays empty and its menu command reports itself as
// not available.
void ProjectDialog::apply() {
    ProjectSettings& p = tools_.project();
    const int position = compiler_->currentIndex();
    // The position is -1 when the list has no current entry; the project then keeps its present
    // error patterns.
    if (position >= 0) {
        apply_preset(p, preset_at_list_position(static_cast<std::size_t>(position)), custom_[0],
                     custom_[1], custom_[2]);
    }
    for (std::size_t i = 0; i < kToolCount; ++i) {
        p.capture[i] = captures_[i]->isChecked();
        p.command[i] = s(commands_[i]);
    }
    p.save_files = save_files_->isChecked();
    p.prompt = prompt_->isChecked();
    p.name = s(name_);
    // Kept exactly as entered: Linux paths keep their case and form.
    p.directory = s(dir_);
    // Comes after the last field is stored, so that whatever reacts to the change sees the
    // complete new settings.
    tools_.project_changed();
}

// The order matters: the fields go into the project, the project is saved, and only then does the
// accepted hook run, since it saves the project again and must find the new values. The dialog
// closes last.
void ProjectDialog::ok() {
    apply();
    tools_.save_project();
    if (hooks_.accepted) hooks_.accepted();
    accept();
}

void ProjectDialog::save_as() {
    // Runs before the file is chosen, so the edits are in the project even if the user then
    // cancels the choice; only the new path and the saving are skipped.
    apply();
    FileChoice c;
    c.caption = vx::text(kSaveAsTitle);
    c.initial_dir = paths::dir_of(tools_.project_path());
    c.initial_name = tools_.project_path();
    c.filters = project_filters();
    if (std::optional<std::string> chosen = host().choose_save_file(c)) {
        // save_project() takes no path, so the new one has to be set before it is called. The
        // dialog stays open afterwards.
        tools_.set_project_path(*chosen);
        tools_.save_project();
    }
    name_->setFocus();
}

// Does not call apply(): values typed but not saved are replaced by those of the opened project.
void ProjectDialog::open() {
    FileChoice c;
    c.caption = vx::text(kOpenTitle);
    c.initial_dir = paths::dir_of(tools_.project_path());
    c.filters = project_filters();
    std::optional<std::string> chosen = host().choose_open_file(c);
    // Loading a missing project gives the default one, so a file that cannot be read is turned
    // away here. The current project and the typed fields then stay as they are.
    if (!chosen || ::access(chosen->c_str(), R_OK) != 0) {
        name_->setFocus();
        return;
    }
    tools_.load_project(*chosen);
    tools_.set_project_path(*chosen);
    // The widgets still show the previous project until they are filled again; without this, OK
    // would write the old values over the loaded ones.
    fill();
}

// Edits copies in the fields and writes the holders only after OK, so Cancel leaves all three
// unchanged. The holders are in the order format, order, text, and the two arrays of numbers below
// must keep that order.
bool run_error_parsing_dialog(QWidget* parent, std::array<std::string, 3>& holders,
                              const std::function<void(std::string_view)>& help) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("ErrorParsingDialog"));
    d.setWindowTitle(label(kParsingTitle));
    std::array<QLineEdit*, 3> fields{};
    const int ids[] = {pc::ErrorFormat, pc::ErrorOrder, pc::ErrorText};
    const int labels[] = {kFormatLabel, kOrderLabel, kKeywordsLabel};
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = named(new QLineEdit(&d), ids[i]);
        fields[i]->setText(q(holders[i]));
        fields[i]->setMinimumWidth(320);
        form->addRow(label(labels[i]), fields[i]);
    }
    auto* box = new QDialogButtonBox(&d);
    auto* ok = named(box->addButton(label(kOkText), QDialogButtonBox::AcceptRole), pc::Ok);
    named(box->addButton(label(kCancelText), QDialogButtonBox::RejectRole), pc::Cancel);
    auto* h = named(box->addButton(label(kHelpText), QDialogButtonBox::HelpRole), pc::Help);
    ok->setDefault(true);
    // As in the main dialog, a disabled button keeps the handler below from calling an empty
    // function.
    h->setEnabled(static_cast<bool>(help));
    // The button box turns a click into one of these three signals by the role given to each
    // button, so the buttons need no connections of their own.
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Capturing the locals by reference works because exec() returns before they go out of scope.
    QObject::connect(box, &QDialogButtonBox::helpRequested, &d,
                     [&] { help(vx::text(kParsingHelp)); });
    auto* all = new QVBoxLayout(&d);
    all->addLayout(form);
    all->addWidget(box);
    if (d.exec() != QDialog::Accepted) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        holders[i] = s(fields[i]);
    return true;
}

} // namespace vx::tools::qt
