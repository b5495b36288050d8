#include "platform/host/qt/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace vx {

QtHost::QtHost(QObject* parent) : QObject(parent) {}

QtHost::~QtHost() {
    if (&host() == this) set_host(nullptr);
}

QString QtHost::to_qstring(std::string_view bytes) const {
    return QString::fromStdString(codepage::to_utf8(page_, bytes));
}

std::string QtHost::from_qstring(const QString& text) const {
    return codepage::from_utf8(page_, text.toStdString());
}

BoxResult QtHost::message_box(std::string_view text, std::string_view caption, unsigned style) {
    if (RequestScope::active()) return RequestScope::refuse(*this, text, style);
    if (sound_) QApplication::beep();
    QMessageBox box(owner_);
    box.setWindowTitle(caption.empty() ? QStringLiteral("Vorelix") : to_qstring(caption));
    box.setText(to_qstring(text));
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
    const QMimeData* was = dropped_;
    dropped_ = &data;
    f();
    dropped_ = was;
}

bool QtHost::clipboard_has_text() {
    const QMimeData* data =
        dropped_ ? dropped_ : QGuiApplication::clipboard()->mimeData(mode_of(primary_));
    return data && (data->hasText() ||
                    (!private_form_.mime.isEmpty() && data->hasFormat(private_form_.mime)));
}

std::optional<std::string> QtHost::clipboard_text() {
    if (!clipboard_has_text()) return std::nullopt;
    const QMimeData* data =
        dropped_ ? dropped_ : QGuiApplication::clipboard()->mimeData(mode_of(primary_));
    if (!private_form_.mime.isEmpty() && data->hasFormat(private_form_.mime))
        return data->data(private_form_.mime).toStdString();
    if (dropped_) return dropped_->text().toStdString();
    return QGuiApplication::clipboard()->text(mode_of(primary_)).toStdString();
}

namespace {
QString utf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
} // namespace

bool QtHost::set_clipboard_text(std::string_view bytes) {
    std::optional<std::string> plain;
    if (private_form_.plain_of) plain = private_form_.plain_of(bytes);
    if (!plain) {
        QGuiApplication::clipboard()->setText(utf8(bytes), mode_of(primary_));
        return true;
    }
    auto* data = new QMimeData;
    data->setText(utf8(*plain));
    data->setData(private_form_.mime,
                  QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data, mode_of(primary_));
    return true;
}

void QtHost::repaint(const void* view) {
    if (repaint_sink_) repaint_sink_(view);
}

int QtHost::start_timer(std::chrono::milliseconds period, std::function<void()> tick) {
    auto* timer = new QTimer(this);
    timer->setInterval(static_cast<int>(period.count()));
    connect(timer, &QTimer::timeout, this, std::move(tick));
    timer->start();
    int id = next_timer_++;
    timers_[id] = timer;
    return id;
}

void QtHost::stop_timer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

namespace {
QString filter_text(const FileChoice& r, const QtHost& h) {
    QStringList parts;
    for (const auto& [desc, pattern] : r.filters) {
        QString pats = h.to_qstring(pattern);
        pats.replace(';', ' ');
        parts << h.to_qstring(desc) + " (" + pats + ")";
    }
    return parts.join(";;");
}
// Where a file dialog starts: the directory, the name in it, or the name alone (which the
// dialog takes relative to the working directory).
QString start_path(const FileChoice& r) {
    QString dir = QFile::decodeName(QByteArray::fromStdString(r.initial_dir));
    QString name = QFile::decodeName(QByteArray::fromStdString(r.initial_name));
    if (dir.isEmpty()) return name;
    if (name.isEmpty()) return dir;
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
