// The Go to line dialog ("GOTOLINE"): asks for a line number.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace vx::view {

class GoToLineDialog final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxDigits = 159; // characters read from the edit box
    static constexpr int kLabelText = 2574;
    static constexpr int kHelpText = 2619;

    GoToLineDialog(std::uint32_t line_count, QWidget* parent = nullptr);
    // The line asked for: the number typed, at most the line count; 0 for nothing typed or
    // Cancel.
    std::uint32_t line() const { return line_; }
    QLineEdit* edit() const { return edit_; }
    // The Help button asks for this keyword.
    std::function<void(const QString&)> on_help;

    // Reads the edit box's text as the OK button does.
    static std::uint32_t parse(const QString& text, std::uint32_t line_count);

  private:
    QLineEdit* edit_ = nullptr;
    std::uint32_t line_count_ = 0;
    std::uint32_t line_ = 0;
};

} // namespace vx::view
