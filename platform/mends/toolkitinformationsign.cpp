// The information sign drawn from the toolkit's own pictures: at once, and
// after a new style, once the box has made its sign anew.
#include "toolkitinformationsign.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QStyle>

namespace platform {

namespace {

void giveToolkitSign(QMessageBox *box)
{
    if (box->icon() != QMessageBox::Information)
        return;
    QIcon sign;
    // Sizes whose file is missing are passed over; if none is there, the icon stays null and the
    // box keeps the sign it has.
    for (int size : {16, 32, 128}) {
        const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/information-%1.png").arg(size);
        if (QFile::exists(file))
            sign.addFile(file, QSize(size, size));
    }
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    if (sign.isNull() || !label)
        return;
    // The extent is in the toolkit's units: 32 at a pixel ratio of 2 asks for 64 pixels.
    const int extent = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    label->setPixmap(sign.pixmap(QSize(extent, extent), box->devicePixelRatio()));
}

class ToolkitSign : public QObject {
public:
    explicit ToolkitSign(QMessageBox *box)
        : QObject(box)
        , m_box(box)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued, because the filter sees the event before the box does: a sign set here directly
        // would be replaced when the box makes its own.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            QMetaObject::invokeMethod(this, [this] { giveToolkitSign(m_box); }, Qt::QueuedConnection);
        return false;
    }

private:
    QMessageBox *m_box;
};

} // namespace

void keepToolkitSign(QMessageBox *box)
{
    giveToolkitSign(box);
    // The box owns the filter, so m_box stays valid while the filter lives.
    box->installEventFilter(new ToolkitSign(box));
}

} // namespace platform
