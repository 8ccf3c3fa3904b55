// The place a window was hidden at, given back as it is shown: the toolkit
// sends the show event before it maps the window.
#include "showagainwherehidden.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

class WhereHidden : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide)
            m_hiddenAt = window->geometry().topLeft();
        else if (event->type() == QEvent::Show && m_hiddenAt && window->geometry().topLeft() != *m_hiddenAt)
            window->setGeometry(QRect(*m_hiddenAt, window->size()));
        return false;
    }

private:
    // Where the client area stood when the window was hidden.
    std::optional<QPoint> m_hiddenAt;
};

} // namespace

void showAgainWhereHidden(QWidget *window)
{
    window->installEventFilter(new WhereHidden(window));
}

} // namespace platform
