// The program's icon as an icon engine: the designed pictures chosen and
// fitted as the toolkit chooses among an icon's pixmaps, in the units and
// with the list of sizes that the toolkit's version expects.
#include "designediconateveryscale.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

class DesignedIconEngine : public QIconEngine {
public:
    explicit DesignedIconEngine(DesignedIconPicture picture)
        : m_picture(picture)
    { }

    QIconEngine *clone() const override { return new DesignedIconEngine(m_picture); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        // The doubled 16 is as many pixels as the designed 32.
        if (sizesListedOnce())
            return {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
        return {QSize(16, 16), QSize(32, 32), QSize(32, 32), QSize(64, 64)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return fitted(QSize(designedSide(size, 1), designedSide(size, 1)), size);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The size comes in pixels of the screen from toolkits before 6.8, and
    // in the window's units, to be multiplied by the scale, since.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return drawn(size * scale, mode, scale);
#else
        return drawn(size, mode, scale);
#endif
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, drawn(rect.size() * scale, mode, scale));
    }

private:
    // The picture for `size` in pixels of the screen, at `scale`.
    QPixmap drawn(const QSize &size, QIcon::Mode mode, qreal scale) const
    {
        const int ratio = scale > 1.5 ? 2 : 1;
        QPixmap result = m_picture(designedSide(size, ratio), ratio);
        const QSize fit = fitted(result.size(), size);
        if (fit != result.size())
            result = result.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull())
                result = generated;
        }
        return result;
    }

    // Whether the toolkit lists a size once however many of an icon's
    // pixmaps have it (6.8 does, 6.4 lists one for each): asked once of an
    // icon of two tiny pixmaps, one of them at twice the density.
    static bool sizesListedOnce()
    {
        static const bool once = [] {
            QPixmap doubled(2, 2);
            doubled.setDevicePixelRatio(2);
            QIcon icon;
            icon.addPixmap(QPixmap(2, 2));
            icon.addPixmap(doubled);
            return icon.availableSizes().size() == 1;
        }();
        return once;
    }

    // The designed side (16 or 32) of the picture chosen for `size` in
    // pixels of the screen, among the pictures at the given ratio.
    static int designedSide(const QSize &size, int ratio)
    {
        const int area = size.width() * size.height();
        return area <= 16 * 16 * ratio * ratio ? 16 : 32;
    }

    static QSize fitted(const QSize &picture, const QSize &size)
    {
        if (picture.width() <= size.width() && picture.height() <= size.height())
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio);
    }

    const DesignedIconPicture m_picture;
};

} // namespace

QIcon designedIconAtEveryScale(DesignedIconPicture picture)
{
    return QIcon(new DesignedIconEngine(picture));
}

} // namespace platform
