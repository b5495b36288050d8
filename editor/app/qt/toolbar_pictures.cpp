#include "editor/app/qt/toolbar_pictures.h"

#include "editor/app/toolbar_layout.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>

namespace vx::app {
namespace {

constexpr char kPlainButton[] = ":/toolbar/button.svg";

// Draws one SVG file. Every pixmap is rendered afresh at its device pixels, so a button is
// as sharp at a pixel ratio of 2 or 1.5 as at 1; a disabled button is the style's greyed
// form of the same rendering.
class SvgPictureEngine final : public QIconEngine {
  public:
    explicit SvgPictureEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        p->drawPixmap(rect, render(rect.size() * ratio, mode, ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return render(size, mode, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // Until Qt 6.8 QIcon hands this its size already in device pixels.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return render(size, mode, scale);
#else
        return render(size * scale, mode, scale);
#endif
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return size;
    }
    QIconEngine* clone() const override {
        return new SvgPictureEngine(path_);
    }
    QString key() const override {
        return QStringLiteral("vx_svg_picture");
    }

  private:
    QPixmap render(const QSize& device, QIcon::Mode mode, qreal scale) const {
        if (device.isEmpty()) return {};
        QPixmap pm(device);
        pm.fill(Qt::transparent);
        {
            QSvgRenderer renderer(path_);
            QPainter p(&pm);
            renderer.render(&p, QRectF(QPointF(0, 0), device));
        }
        if (mode == QIcon::Disabled && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QString path_;
};

} // namespace

QIcon own_toolbar_picture(std::string_view picture, QString* source) {
    QString path =
        QStringLiteral(":/toolbar/%1.svg")
            .arg(QString::fromLatin1(picture.data(), static_cast<int>(picture.size())).toLower());
    // Only a plain name can name a drawing: a picture text is anyone's to translate.
    const bool plain = !picture.empty() && std::all_of(picture.begin(), picture.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!plain || !QFile::exists(path)) path = QString::fromLatin1(kPlainButton);
    if (source) *source = path;
    return QIcon(new SvgPictureEngine(path));
}

QIcon toolbar_picture(std::string_view picture) {
    const std::string_view theme = theme_icon_name(picture);
    if (!theme.empty()) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(theme.data(), theme.size()));
        if (!icon.isNull()) return icon;
    }
    return own_toolbar_picture(picture);
}

} // namespace vx::app
