// The Qt implementation of the host: message boxes, status line, clipboard, timers, file dialogs.
#pragma once

#include "platform/host/codepage.h"
#include "platform/host/host.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QMimeData;
class QTimer;

namespace vx {

class QtHost final : public QObject, public Host {
    Q_OBJECT
  public:
    explicit QtHost(QObject* parent = nullptr);
    ~QtHost() override;

    // The window that owns message boxes and dialogs.
    void set_owner(QWidget* owner) { owner_ = owner; }
    // Where status texts go (the status bar's message pane).
    void set_status_sink(std::function<void(const QString&)> sink) {
        status_sink_ = std::move(sink);
    }
    // Where repaint requests go.
    void set_repaint_sink(std::function<void(const void*)> sink) {
        repaint_sink_ = std::move(sink);
    }
    void set_sound(bool on) { sound_ = on; }
    // A private clipboard form: clipboard bytes that `plain_of` turns into text for other
    // programs go on the clipboard as that plain text, and as themselves under `mime` for
    // this program, which reads them back whole.
    struct PrivateForm {
        QString mime;
        std::function<std::optional<std::string>(std::string_view bytes)> plain_of;
    };
    void set_private_form(PrivateForm form) { private_form_ = std::move(form); }
    // Runs `f` with the clipboard calls on the desktop's primary selection instead; nothing
    // runs where the window system has none.
    void with_primary_selection(const std::function<void()>& f);
    // Runs `f` with the clipboard reads taking `data` instead: text dropped on a window goes
    // in as a paste would put it.
    void with_dropped_data(const QMimeData& data, const std::function<void()>& f);
    void set_charset(int charset) { page_ = codepage::page_for_charset(charset); }
    codepage::Page page() const { return page_; }

    QString to_qstring(std::string_view bytes) const;
    std::string from_qstring(const QString& text) const;

    BoxResult message_box(std::string_view text, std::string_view caption, unsigned style) override;
    void status_text(std::string_view text) override;
    void beep() override;
    bool clipboard_has_text() override;
    std::optional<ClipboardText> clipboard_bytes() override;
    bool set_clipboard_text(std::string_view bytes) override;
    bool fill_clipboard(std::size_t size, const std::function<void(char* out)>& fill) override;
    // Takes the clipboard with text that is made only when a program asks for it (UTF-8;
    // none: no text), then kept; `private_form`: it may be in the private form.
    void offer_clipboard_text(std::function<std::optional<std::string>()> text, bool private_form);
    void repaint(const void* view) override;
    int start_timer(std::chrono::milliseconds period, std::function<void()> tick) override;
    void stop_timer(int id) override;
    std::optional<std::string> choose_open_file(const FileChoice& request) override;
    std::optional<std::string> choose_save_file(const FileChoice& request) override;

  private:
    void put_on_clipboard(const QByteArray& utf8);
    // What the clipboard calls read: the dropped data during a drop, else the clipboard.
    const QMimeData* clipboard_data() const;

    QPointer<QWidget> owner_;
    std::function<void(const QString&)> status_sink_;
    std::function<void(const void*)> repaint_sink_;
    bool sound_ = false;
    codepage::Page page_ = codepage::Page::Windows1252;
    PrivateForm private_form_;
    bool primary_ = false;               // the clipboard calls go to the primary selection
    const QMimeData* dropped_ = nullptr; // the clipboard reads take this
    std::map<int, QTimer*> timers_;
    int next_timer_ = 1;
};

} // namespace vx
