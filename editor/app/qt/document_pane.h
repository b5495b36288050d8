// The content of a document window: the view of its document, painted read-only while the
// editing widget is not in the tree.
#pragma once

#include <QWidget>
#include <cstdint>

namespace vx::core {
class EditView;
}

namespace vx::app {

class DocumentPane : public QWidget {
    Q_OBJECT
  public:
    explicit DocumentPane(core::EditView& view, QWidget* parent = nullptr);

    core::EditView& view() const { return view_; }
    // Moves the cursor to line n (clamped to the document) and shows it.
    void go_to_line(std::uint32_t n);

  signals:
    void positionChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    core::EditView& view_;
};

} // namespace vx::app
