/*
 * Carries out host calls with Qt's message boxes, clipboard, timers and file dialogs. Box texts
 * and captions pass through the current code page, clipboard bytes stay UTF-8, and paths use Qt's
 * file-name encoding. The clipboard calls share two redirections, `primary_` and `dropped_`, meant
 * to hold while a callback runs: reads prefer dropped data, while writes look at `primary_` alone.
 * Status and repaint requests go to their sinks and vanish when none is set.
 */
#include "platform/host/qt/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <new>

namespace vx {

QtHost::QtHost(QObject* parent) : QObject(parent) {}

QtHost::~QtHost() {
    // A host installed after this one stays in place; only the current host takes itself out.
    if (&host() == this) set_host(nullptr);
}

QString QtHost::to_qstring(std::string_view bytes) const {
    return QString::fromStdString(codepage::to_utf8(page_, bytes));
}

std::string QtHost::from_qstring(const QString& text) const {
    return codepage::from_utf8(page_, text.toStdString());
}

BoxResult QtHost::message_box(std::string_view text, std::string_view caption, unsigned style) {
    // Tested before the beep, so a refused box makes no sound either.
    if (RequestScope::active()) return RequestScope::refuse(*this, text, style);
    if (sound_) QApplication::beep();
    QMessageBox box(owner_);
    box.setWindowTitle(caption.empty() ? QStringLiteral("Vorelix") : to_qstring(caption));
    box.setText(to_qstring(text));
    // The icon bits form one number, not flags: a warning is 48, which is 32 + 16, so testing
    // single bits would take it for a question or an error.
    switch (style & box::IconMask) {
    case box::IconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case box::IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case box::IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case box::IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (style & box::ButtonsMask) {
    case box::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case box::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case box::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case box::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case box::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // The button is found by its meaning, since its position in Qt's list need not match the order
    // the style names.
    if (style & box::DefaultSecond) {
        const QList<QAbstractButton*> buttons = box.buttons();
        for (QAbstractButton* b : buttons)
            if (box.buttonRole(b) == QMessageBox::NoRole ||
                box.standardButton(b) == QMessageBox::No ||
                box.standardButton(b) == QMessageBox::Cancel) {
                box.setDefaultButton(qobject_cast<QPushButton*>(b));
                break;
            }
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return BoxResult::Ok;
    case QMessageBox::Yes:
        return BoxResult::Yes;
    case QMessageBox::No:
        return BoxResult::No;
    case QMessageBox::Retry:
        return BoxResult::Retry;
    case QMessageBox::Abort:
        return BoxResult::Abort;
    case QMessageBox::Ignore:
        return BoxResult::Ignore;
    default:
        return BoxResult::Cancel;
    }
}

void QtHost::status_text(std::string_view text) {
    if (status_sink_) status_sink_(to_qstring(text));
}

void QtHost::beep() {
    QApplication::beep();
}

namespace {
QClipboard::Mode mode_of(bool primary) {
    return primary ? QClipboard::Selection : QClipboard::Clipboard;
}
} // namespace

void QtHost::with_primary_selection(const std::function<void()>& f) {
    if (!QGuiApplication::clipboard()->supportsSelection()) return;
    primary_ = true;
    f();
    primary_ = false;
}

void QtHost::with_dropped_data(const QMimeData& data, const std::function<void()>& f) {
    // The former pointer is put back, so one drop may run inside another. `data` is only borrowed
    // and must live until `f` returns.
    const QMimeData* was = dropped_;
    dropped_ = &data;
    f();
    dropped_ = was;
}

namespace {
// The text goes both ways as UTF-8 bytes, never as a QString (UTF-16 would double a large
// text); plain "text/plain" is what programs that name no character set offer and ask for.
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString kPlainText = QStringLiteral("text/plain");
// Asked for by its X11 name, another program's UTF8_STRING comes as its bytes; as "text/plain"
// Qt would make a QString of it first and UTF-8 again after.
const QString kX11Utf8Text = QStringLiteral("UTF8_STRING");
} // namespace

const QMimeData* QtHost::clipboard_data() const {
    return dropped_ ? dropped_ : QGuiApplication::clipboard()->mimeData(mode_of(primary_));
}

bool QtHost::clipboard_has_text() {
    // Only the formats are asked for, not the bytes, so this question does not make a text that
    // was offered lazily.
    const QMimeData* data = clipboard_data();
    return data && (data->hasText() || data->hasFormat(kUtf8Text) ||
                    (!private_form_.mime.isEmpty() && data->hasFormat(private_form_.mime)));
}

std::optional<ClipboardText> QtHost::clipboard_bytes() {
    const QMimeData* data = clipboard_data();
    if (!data) return std::nullopt;
    QByteArray bytes;
    // The private form comes first because the plain text beside it is only what `plain_of` made
    // for other programs; reading that would lose the rest. UTF-8 by name comes next, as it needs
    // no detour through a QString.
    if (!private_form_.mime.isEmpty() && data->hasFormat(private_form_.mime))
        bytes = data->data(private_form_.mime);
    else if (data->hasFormat(kUtf8Text))
        bytes = data->data(kUtf8Text);
    else if (!data->hasText())
        return std::nullopt;
    else if (bytes = data->data(kX11Utf8Text); bytes.isEmpty())
        // Another program's plain text (STRING, text/plain): Qt hands it over as UTF-8,
        // whatever form it came in.
        bytes = data->data(kPlainText);
    // The clipboard's own buffer is shared, not copied.
    auto owner = std::make_shared<const QByteArray>(std::move(bytes));
    // The view must be taken before `owner` is moved away in the next line. Text that is present
    // but empty gives an empty view, which differs from the nullopt for no text.
    const std::string_view view(owner->constData(), static_cast<std::size_t>(owner->size()));
    return ClipboardText(view, std::move(owner));
}

namespace {

// Clipboard data whose text is made on the first request for it.
class LazyText final : public QMimeData {
  public:
    // The form is copied, so a later set_private_form() does not alter an offer already on the
    // clipboard. The private name is listed only when the caller says the text may be in that
    // form.
    LazyText(std::function<std::optional<std::string>()> make, QtHost::PrivateForm form,
             bool private_form)
        : make_(std::move(make)), form_(std::move(form)) {
        if (private_form && !form_.mime.isEmpty()) formats_ << form_.mime;
        formats_ << kUtf8Text << kPlainText;
    }
    QStringList formats() const override { return formats_; }
    bool hasFormat(const QString& mime) const override { return formats_.contains(mime); }

  protected:
    // The first request, whichever format it names, makes the text and both byte arrays; later
    // ones are answered from those. When `plain_of` is missing or returns none, the text is
    // ordinary and `plain_` shares the buffer of `whole_`.
    QVariant retrieveData(const QString& mime, QMetaType) const override {
        if (make_) {
            if (std::optional<std::string> text = make_()) {
                whole_ = QByteArray::fromStdString(*text);
                std::optional<std::string> plain;
                if (form_.plain_of) plain = form_.plain_of(*text);
                plain_ = plain ? QByteArray::fromStdString(*plain) : whole_;
            }
            // Cleared even when no text came, so the callback runs once at most and what it
            // captured is released. After a nullopt both arrays stay empty.
            make_ = nullptr;
        }
        // The list is checked as well as the name, so private bytes are given out only if they
        // were advertised.
        if (mime == form_.mime && formats_.contains(mime)) return whole_;
        if (mime == kUtf8Text || mime == kPlainText) return plain_;
        return {};
    }

  private:
    mutable std::function<std::optional<std::string>()> make_;
    QtHost::PrivateForm form_;
    QStringList formats_;
    mutable QByteArray whole_, plain_;
};

} // namespace

void QtHost::offer_clipboard_text(std::function<std::optional<std::string>()> text,
                                  bool private_form) {
    // The clipboard takes ownership of the data object, which is why nothing here deletes it.
    QGuiApplication::clipboard()->setMimeData(
        new LazyText(std::move(text), private_form_, private_form), mode_of(primary_));
}

void QtHost::put_on_clipboard(const QByteArray& utf8) {
    auto* data = new QMimeData;
    std::optional<std::string> plain;
    if (private_form_.plain_of)
        plain = private_form_.plain_of(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // A result from `plain_of` marks the bytes as being in the private form: others get the plain
    // text under both text names, and the untouched bytes go under the private one. None means
    // ordinary text, and no private format is offered.
    if (plain) {
        const QByteArray text(plain->data(), static_cast<qsizetype>(plain->size()));
        data->setData(kUtf8Text, text);
        data->setData(kPlainText, text);
        data->setData(private_form_.mime, utf8);
    } else {
        // Both names share the one buffer.
        data->setData(kUtf8Text, utf8);
        data->setData(kPlainText, utf8);
    }
    QGuiApplication::clipboard()->setMimeData(data, mode_of(primary_));
}

bool QtHost::set_clipboard_text(std::string_view bytes) {
    try {
        // This constructor copies the bytes, so the caller's view need not outlive the call.
        put_on_clipboard(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool QtHost::fill_clipboard(std::size_t size, const std::function<void(char* out)>& fill) {
    try {
        // The buffer starts uninitialized to spare clearing a large block, so `fill` must write
        // all `size` bytes. It is then shared with the clipboard data, not copied. Since `fill`
        // runs inside the try, running out of memory there also gives false.
        QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
        fill(bytes.data());
        put_on_clipboard(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void QtHost::repaint(const void* view) {
    if (repaint_sink_) repaint_sink_(view);
}

int QtHost::start_timer(std::chrono::milliseconds period, std::function<void()> tick) {
    auto* timer = new QTimer(this);
    timer->setInterval(static_cast<int>(period.count()));
    // With `this` as context the tick runs in the host's thread and the connection ends with the
    // host; the timer, being a child, is deleted with it too.
    connect(timer, &QTimer::timeout, this, std::move(tick));
    timer->start();
    // Counting from 1 keeps these ids apart from the 0 that QuietHost returns.
    int id = next_timer_++;
    timers_[id] = timer;
    return id;
}

void QtHost::stop_timer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    // A tick may stop its own timer, and deleting the QTimer while it is still emitting would pull
    // the sender away beneath the signal. An id already stopped is no longer in the map and is
    // ignored.
    it->second->deleteLater();
    timers_.erase(it);
}

namespace {
QString filter_text(const FileChoice& r, const QtHost& h) {
    QStringList parts;
    for (const auto& [desc, pattern] : r.filters) {
        QString pats = h.to_qstring(pattern);
        // Qt wants spaces between patterns and ";;" between filters: "C Files" with "*.c;*.h"
        // followed by "All" with "*" becomes "C Files (*.c *.h);;All (*)".
        pats.replace(';', ' ');
        parts << h.to_qstring(desc) + " (" + pats + ")";
    }
    return parts.join(";;");
}
// Where a file dialog starts: the directory, the name in it, or the name alone (which the
// dialog takes relative to the working directory).
QString start_path(const FileChoice& r) {
    // Paths bypass the code page: they are bytes in the file system's encoding, and the dialogs'
    // results go back through encodeName() to match.
    QString dir = QFile::decodeName(QByteArray::fromStdString(r.initial_dir));
    QString name = QFile::decodeName(QByteArray::fromStdString(r.initial_name));
    if (dir.isEmpty()) return name;
    if (name.isEmpty()) return dir;
    // Both "/tmp" and "/tmp/" with "a.txt" give "/tmp/a.txt".
    return dir.endsWith('/') ? dir + name : dir + "/" + name;
}
} // namespace

std::optional<std::string> QtHost::choose_open_file(const FileChoice& r) {
    QString dir = start_path(r);
    QString name =
        QFileDialog::getOpenFileName(owner_, to_qstring(r.caption), dir, filter_text(r, *this));
    if (name.isEmpty()) return std::nullopt;
    return QFile::encodeName(name).toStdString();
}

std::optional<std::string> QtHost::choose_save_file(const FileChoice& r) {
    QString dir = start_path(r);
    QString name =
        QFileDialog::getSaveFileName(owner_, to_qstring(r.caption), dir, filter_text(r, *this));
    if (name.isEmpty()) return std::nullopt;
    return QFile::encodeName(name).toStdString();
}

} // namespace vx
