// The controls the game's windows are built from, with the behaviour the
// game relies on: option buttons that report a double-click, labels with a
// drag icon, timers whose interval 0 stops them, and a sound player.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QBasicTimer>
#include <QCursor>
#include <QPixmap>

#include <functional>
#include <memory>

namespace platform {

struct Services;

// One of the game's XPM pictures from its resources (":/icons/NAME.xpm"),
// read without asking every image plugin whether it knows the format.
QPixmap picture(const QString &name);
class SoundDevice;

// A push button; given a face colour it is drawn as a raised solid panel.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void setFaceColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};

// An option button. clickedToSelect() comes when the player selects it; a
// double-click brings clickedToSelect() for its first click (when it selects
// the button) and then doubleClicked(), and nothing for its second release.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent);

signals:
    void clickedToSelect();
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_selectedBeforeClick = false;
};

// A label, optionally with a black one-pixel border. With a drag icon,
// pressing the mouse on it shows the icon as the pointer until the button is
// released, and nothing else happens.
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setSingleBorder(bool border);
    bool hasSingleBorder() const { return m_border; }
    void setDragIcon(const QCursor &cursor);
    bool hasDragIcon() const { return m_hasDragIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCursor m_dragCursor;
    bool m_hasDragIcon = false;
    bool m_border = false;
};

// A single-line text box with no length limit.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent);
};

// A timer: ticks every interval() ms while enabled and the interval is above
// 0. A tick that falls due while a message box is open, or after the program
// has ended, is dropped.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(Services &services, std::function<void()> handler, QObject *parent);

    void setInterval(int ms);
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    bool isEnabled() const { return m_enabled; }
    bool isTicking() const { return m_enabled && m_interval > 0; }

    // Delivers one tick, as the event loop does when the interval has passed.
    void tick();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void reschedule();

    Services &m_services;
    std::function<void()> m_handler;
    QBasicTimer m_system;
    int m_interval = 0;
    bool m_enabled = false;
};

// The multimedia control: a file name given as a Windows path, and the
// commands "open" (opens a fresh sound device for the file) and "play".
// Whatever fails is silent. A sound still playing when the control goes away
// plays to its end.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    MediaPlayer(Services &services, const QString &fileName, QObject *parent);
    ~MediaPlayer() override;

    QString fileName() const { return m_fileName; }
    bool isOpen() const { return m_device != nullptr; }
    void command(const QString &command);

private:
    Services &m_services;
    QString m_fileName;
    std::unique_ptr<SoundDevice> m_device;
};

} // namespace platform
