// The message boxes of the game: the toolkit's box, widened to show its
// whole title, with a button of its own.
#include "messagebox.h"

#include "mends/designedtitlebar.h"
#include "mends/upwithoutminimizebox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

// A message box as the toolkit sizes it to its text, made wide enough for
// the window manager to show its whole title: the title in the title bar's
// font, bold as most window managers draw it, with room for three frame
// buttons on either side of it (a title centred in the bar needs as much
// room on the side of the window icon as on the side of the buttons). A
// button is taken as wide as the title bar is tall, about one and a half
// lines of the font.
//
// The title bar's font is taken as the toolkit takes it where no platform
// theme names one: the font configuration's sans-serif face at 12 points.
// The themes that name one do not know the window manager's either: GNOME's
// (since Qt 6.8) names its controls' font, a smaller one, and the box would
// come narrower on that desktop than in a plain session.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    static int titleRoom(const QString &title)
    {
        QFont font(QStringLiteral("Sans Serif"), 12);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int button = metrics.height() * 3 / 2;
        return metrics.horizontalAdvance(title) + 2 * 3 * button;
    }

protected:
    // The toolkit sizes the box to its layout when it shows it and again at
    // each layout request; the title's room is an item of that layout, so
    // the box has its final size before it is placed and mapped. A resize
    // of a mapped box would carry the place the toolkit last heard of from
    // the window manager, which may still be one it asked for before
    // placing it (the toolkit's own centring, or the place it was made at)
    // when the window manager answers late, and the box would go there.
    void showEvent(QShowEvent *event) override
    {
        holdTitleRoom();
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            placeOverParent();
    }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            holdTitleRoom();
        return QMessageBox::event(event);
    }
    // A new style or font (a desktop's, while the box is up) has the toolkit
    // size the box to its text at once, on a layout it may have made anew:
    // the title's room goes into that layout and the box is sized again.
    void changeEvent(QEvent *event) override
    {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
            keepToolkitSign();
            holdTitleRoom();
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
    }

public:
    // The information sign as a plain session shows it: from the toolkit's
    // own pictures where it keeps them (Qt 6.8), not through a desktop
    // theme's icon engine, which draws nothing where the icon theme named
    // for the boxes has no such sign (KDE's platform theme does that). Qt
    // 6.4 draws its sign itself, whatever the theme.
    void keepToolkitSign()
    {
        if (icon() != QMessageBox::Information)
            return;
        QIcon sign;
        for (int size : {16, 32, 128}) {
            const QString file =
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/information-%1.png").arg(size);
            if (QFile::exists(file))
                sign.addFile(file, QSize(size, size));
        }
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        if (sign.isNull() || !label)
            return;
        const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        label->setPixmap(sign.pixmap(QSize(extent, extent), devicePixelRatio()));
    }

private:
    // A row across the whole layout as wide as the title's room, put into
    // each layout the toolkit gives the box (it makes a new one when the
    // icon or the style changes).
    void holdTitleRoom()
    {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (!grid || grid == m_roomIn)
            return;
        m_roomIn = grid;
        const QMargins margins = grid->contentsMargins() + contentsMargins();
        const int room = titleRoom(windowTitle()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(std::max(0, room), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }

    // Places the box, at its final size and before the window system maps
    // it, with its frame centred on its window's frame and wholly on that
    // window's screen. The toolkit's own centring takes the frame's whole
    // height off the top, and a window manager that is handed a box at
    // some other place may keep it there. The box's frame is taken to be
    // as wide as its window's; on Wayland the compositor places the box.
    void placeOverParent()
    {
        QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
        if (!over || !over->isVisible() || programTitleBars())
            return;
        const QRect overFrame = over->frameGeometry();
        const QRect overClient = over->geometry();
        const QMargins margins(overClient.left() - overFrame.left(), overClient.top() - overFrame.top(),
                               overFrame.right() - overClient.right(), overFrame.bottom() - overClient.bottom());
        QRect frame(QPoint(), size().grownBy(margins));
        frame.moveCenter(overFrame.center());
        if (QScreen *screen = over->screen()) {
            const QRect area = screen->availableGeometry();
            frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
            frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
        }
        setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size()));
    }

    QPointer<QGridLayout> m_roomIn;
};

} // namespace

void QtMessageBoxes::show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title)
{
    // The boxes' pictures: the toolkit's own, which a plain session finds no
    // icon theme to replace, not a desktop's. Named at the first box, since
    // naming a theme reads the icon engines' plugins.
    static const bool iconsKept = [] {
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        return true;
    }();
    Q_UNUSED(iconsKept);
    const QMessageBox::Icon sign = icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
    MessageBox box(sign, title, text, QMessageBox::NoButton, parent,
                   Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint); // the toolkit's
    // The program's title bar, with the close box alone, above the box's
    // contents, which the toolkit lays out within the box's margins.
    if (programTitleBars())
        bearTitleBar(&box, Qt::WindowCloseButtonHint);
    box.keepToolkitSign();
    keepUpWithoutMinimizeBox(&box);
    // A button of the box's own, not the toolkit's standard OK: the
    // caption "ОК" in Cyrillic letters, with no icon, that no change of
    // the toolkit's language puts back to "OK". Enter presses it, and
    // so does Esc, as it is the only button.
    box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
    box.exec();
}

} // namespace platform
