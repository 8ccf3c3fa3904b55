// The box's place, worked out from its window's frame and screen.
#include "messageboxoverparent.h"

#include "designedtitlebar.h"

#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace platform {

void placeOverParent(QMessageBox *box)
{
    QWidget *over = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    if (!over || !over->isVisible() || programTitleBars())
        return;
    const QRect overFrame = over->frameGeometry();
    const QRect overClient = over->geometry();
    // An unmapped box has no frame to measure yet, so its window's serves: frame top 100 and
    // client top 130 give a top margin of 30.
    const QMargins margins(overClient.left() - overFrame.left(), overClient.top() - overFrame.top(),
                           overFrame.right() - overClient.right(), overFrame.bottom() - overClient.bottom());
    QRect frame(QPoint(), box->size().grownBy(margins));
    frame.moveCenter(overFrame.center());
    if (QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a frame
        // 400 wide starts at 1520 at most. With max outermost, a frame wider than the area keeps
        // its left edge visible.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
    // setGeometry() takes the client area, so the margins step back in from the frame's corner.
    box->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), box->size()));
}

} // namespace platform
