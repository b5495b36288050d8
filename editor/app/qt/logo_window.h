// The start-up logo: a small picture over the frame while start-up reads the settings.
#pragma once

#include <QWidget>

namespace vx::app {

class LogoWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 244;
    static constexpr int kHeight = 253;

    explicit LogoWindow(QWidget* frame);

    // Centres the logo over `area` (the frame, or the screen when the frame is minimised or
    // maximised); a half size of 121 × 125 or less puts it at the area's corner.
    static QPoint position_in(const QRect& area);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vx::app
