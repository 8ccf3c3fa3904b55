// The look kept: the toolkit's default palette and the program's font set
// where a platform theme's differ, and set again at each of its changes, on
// the application, each kind of control and each control; the style the
// program started with given back after a theme's change.
#include "designedlookunderthemes.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QStyle>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// The kinds of control that a platform theme may give colours or fonts of
// their own (the toolkit's lists); a plain session gives them none.
constexpr const char *PaletteClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",    "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit",
};
constexpr const char *FontClasses[] = {
    "QMenu",       "QMenuBar",    "QMenuItem",    "QMessageBox",           "QLabel",
    "QTipLabel",   "QTitleBar",   "QStatusBar",   "QMdiSubWindowTitleBar", "QDockWidgetTitle",
    "QPushButton", "QCheckBox",   "QRadioButton", "QToolButton",           "QAbstractItemView",
    "QListView",   "QHeaderView", "QListBox",     "QComboMenuItem",        "QComboLineEdit",
    "QSmallFont",  "QMiniFont",
};

// The toolkit's own light colours, which a session without a platform theme
// gives every program, role by role (QPalette::ColorRole's order) for the
// active, disabled and inactive groups. The style's standard palette is no
// help: it copies the desktop's.
constexpr QRgb DefaultColours[3][21] = {
    {0xff000000, 0xffefefef, 0xffffffff, 0xffcacaca, 0xff9f9f9f, 0xffb8b8b8, 0xff000000,
     0xffffffff, 0xff000000, 0xffffffff, 0xffefefef, 0xff767676, 0xff308cc6, 0xffffffff,
     0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000},
    {0xffbebebe, 0xffefefef, 0xffffffff, 0xffcacaca, 0xffbebebe, 0xffb8b8b8, 0xffbebebe,
     0xffffffff, 0xffbebebe, 0xffefefef, 0xffefefef, 0xffb1b1b1, 0xff919191, 0xffffffff,
     0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000},
    {0xff000000, 0xffefefef, 0xffffffff, 0xffcacaca, 0xff9f9f9f, 0xffb8b8b8, 0xff000000,
     0xffffffff, 0xff000000, 0xffffffff, 0xffefefef, 0xff767676, 0xff308cc6, 0xffffffff,
     0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000},
};

// Where a control keeps its designed colours: only the roles they set.
constexpr const char *DesignedPaletteProperty = "kvadrilo-designed-palette";

} // namespace

QPalette defaultPalette()
{
    // Every role of every group is set, so that none falls back on a theme's.
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // A role newer than the table (the accent) is the highlight.
            const int known = role < 21 ? role : int(QPalette::Highlight);
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             QColor::fromRgba(DefaultColours[group][known]));
        }
    }
    return palette;
}

namespace {

// Whether the palettes show the same colours in every role of every group.
// The toolkit's own palette holds some as computed colours and leaves a
// role without a brush, so its brushes are not those of defaultPalette()
// even where every colour is.
bool sameColours(const QPalette &a, const QPalette &b)
{
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (a.color(g, r).rgba() != b.color(g, r).rgba())
                return false;
        }
    }
    return true;
}

// Sets what differs from the designed look, and nothing else: in a session
// without a desktop theme the toolkit's palette is already the default one
// and no kind of control has colours or a font of its own, so nothing is
// set, kept or copied but the application's font.
class DesignedLook : public QObject {
public:
    DesignedLook(QApplication &app, const QFont &font)
        : QObject(&app)
        , m_font(font)
        , m_style(QApplication::style()->name())
    {
        keepPalette();
        keepFont();
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A kind's new font is told only to the controls of that kind.
        if (!m_applying) {
            if (event->type() == QEvent::ApplicationPaletteChange && watched == parent())
                keepPalette();
            else if (event->type() == QEvent::ApplicationFontChange && (watched == parent() || watched->isWidgetType()))
                keepFont();
            else if (event->type() == QEvent::PaletteChange && watched->isWidgetType())
                keepControlPalette(static_cast<QWidget *>(watched));
            else if (event->type() == QEvent::StyleChange && watched->isWidgetType())
                keepStyle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The application's palette, then each kind of control's that differs
    // (setting the application's drops those of the kinds).
    void keepPalette()
    {
        m_applying = true;
        const QPalette palette = defaultPalette();
        if (!sameColours(QApplication::palette(), palette))
            QApplication::setPalette(palette);
        for (const char *name : PaletteClasses) {
            if (!sameColours(QApplication::palette(name), palette))
                QApplication::setPalette(palette, name);
        }
        m_applying = false;
    }

    // A control's palette set from outside (qt6ct sets its palette on every
    // control) gives way to the control's designed colours over the default
    // ones, or to none of its own. Its children follow.
    void keepControlPalette(QWidget *control)
    {
        const QVariant designed = control->property(DesignedPaletteProperty);
        const QPalette own = designed.isValid() ? designed.value<QPalette>() : QPalette();
        if (control->testAttribute(Qt::WA_SetPalette) == designed.isValid()
            && sameColours(control->palette(), own.resolve(defaultPalette())))
            return;
        m_applying = true;
        control->setPalette(own);
        m_applying = false;
    }

    // Given back once the theme's change is done: the toolkit is still
    // telling each control of the new style.
    void keepStyle()
    {
        if (m_styleQueued || QApplication::style()->name() == m_style)
            return;
        m_styleQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_styleQueued = false;
                if (QApplication::style()->name() == m_style)
                    return;
                m_applying = true;
                QApplication::setStyle(m_style);
                m_applying = false;
                keepPalette();
            },
            Qt::QueuedConnection);
    }

    void keepFont()
    {
        m_applying = true;
        if (QApplication::font() != m_font)
            QApplication::setFont(m_font);
        for (const char *name : FontClasses) {
            if (QApplication::font(name) != m_font)
                QApplication::setFont(m_font, name);
        }
        m_applying = false;
    }

    const QFont m_font;
    const QString m_style;
    bool m_applying = false;
    bool m_styleQueued = false;
};

} // namespace

void keepDesignedStyle(bool playerNamedStyle)
{
    if (!playerNamedStyle && qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE"))
        qputenv("QT_STYLE_OVERRIDE", DesignedStyle);
}

QObject *keepDesignedLook(QApplication &app, const QFont &font)
{
    return new DesignedLook(app, font);
}

void setDesignedPalette(QWidget *control, const QPalette &palette)
{
    control->setProperty(DesignedPaletteProperty, QVariant::fromValue(palette));
    control->setPalette(palette);
}

} // namespace platform
