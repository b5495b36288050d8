// The status bar across the top of the main window: the message field, the names field and
// the button (Exit, Expand, Outline or Abort) that sends its command to the window.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace vx::compare::ui {

inline constexpr int kButtonId = 551;
inline constexpr int kMessageId = 552;
inline constexpr int kNamesId = 553;

class StatusStrip : public QWidget {
    Q_OBJECT
  public:
    explicit StatusStrip(std::function<void(int)> command, QWidget* parent = nullptr);
    // Sets the text of an item by id (the texts are cut to 80 characters).
    void set_text(int id, const QString& text);
    QString text(int id) const;

  private:
    QLabel* message_;
    QLabel* names_;
    QPushButton* button_;
};

} // namespace vx::compare::ui
