// The title's room, an item of the box's layout: the toolkit sizes the box
// to its layout when it shows it and again at each layout request, so the
// box has its final size before it is placed and mapped.
#include "messageboxtitleroom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSpacerItem>

#include <algorithm>

namespace platform {

int titleRoom(const QString &title)
{
    QFont font(QStringLiteral("Sans Serif"), 12);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(title) + 2 * 3 * button;
}

namespace {

class TitleRoom : public QObject {
public:
    explicit TitleRoom(QMessageBox *box)
        : QObject(box)
        , m_box(box)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
            hold();
            break;
        // The toolkit sizes the box to its text at once as it takes the
        // change, on a layout it may have made anew: once it has, the room
        // goes into that layout and a layout request sizes the box again.
        case QEvent::StyleChange:
        case QEvent::FontChange:
            QMetaObject::invokeMethod(
                this,
                [this] {
                    hold();
                    QCoreApplication::postEvent(m_box, new QEvent(QEvent::LayoutRequest));
                },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void hold()
    {
        auto *grid = qobject_cast<QGridLayout *>(m_box->layout());
        if (!grid || grid == m_roomIn)
            return;
        m_roomIn = grid;
        const QMargins margins = grid->contentsMargins() + m_box->contentsMargins();
        const int room = titleRoom(m_box->windowTitle()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(std::max(0, room), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }

    QMessageBox *m_box;
    QPointer<QGridLayout> m_roomIn;
};

} // namespace

void keepTitleRoom(QMessageBox *box)
{
    box->installEventFilter(new TitleRoom(box));
}

} // namespace platform
