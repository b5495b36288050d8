// The picture beside the expanded view: both files as columns of blocks, matched blocks
// joined by lines, the part on screen marked in blue; a click selects that line's row.
#pragma once

#include <QWidget>
#include <functional>

namespace vx::compare::ui {

class CompareView;
class TableWindow;

class PictureBar : public QWidget {
    Q_OBJECT
  public:
    PictureBar(std::function<CompareView*()> view, TableWindow& table, bool& blanks,
               QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int scale() const; // the larger last line number of the two files; 0 when none

    std::function<CompareView*()> view_;
    TableWindow& table_;
    bool& blanks_;
};

} // namespace vx::compare::ui
