// The Page Setup dialog: header, footer, margins in the user's unit, one-up or two-up, and
// the printer font; OK writes the page keys.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QLineEdit;
class QRadioButton;

namespace vx {
struct Settings;
}

namespace vx::print::qt {

// Label texts of the dialog (ours; a language file may translate them).
inline constexpr int kPageSetupCaption = 2523;
inline constexpr int kHeaderLabel = 2524, kFooterLabel = 2525, kMarginsLabel = 2526;
inline constexpr int kTopLabel = 2527, kBottomLabel = 2528, kLeftLabel = 2529, kRightLabel = 2530;
inline constexpr int kLayoutLabel = 2531, kOneUpLabel = 2532, kTwoUpLabel = 2533;
inline constexpr int kPrinterFontLabel = 2534;

class PageSetupDialog : public QDialog {
    Q_OBJECT
  public:
    // `ini`: where OK writes HEADER ... UNDERLINE.
    PageSetupDialog(QWidget* parent, Settings& settings, std::string ini,
                    std::function<void(std::string_view)> help);

    // The fields by the dialog's control numbers (tests drive them).
    QLineEdit* header() const { return header_; }
    QLineEdit* footer() const { return footer_; }
    QLineEdit* margin(int which) const { return margins_[which]; } // 0 top 1 bottom 2 left 3 right
    QRadioButton* one_up() const { return one_up_; }
    QRadioButton* two_up() const { return two_up_; }
    int unit() const { return unit_; }

    void accept() override;

  private:
    void choose_font();

    Settings& settings_;
    std::string ini_;
    std::function<void(std::string_view)> help_;
    int unit_;
    QLineEdit* header_;
    QLineEdit* footer_;
    QLineEdit* margins_[4];
    QRadioButton* one_up_;
    QRadioButton* two_up_;
};

} // namespace vx::print::qt
