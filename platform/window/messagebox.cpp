// The message boxes of the game: the toolkit's box with a button of its own.
#include "messagebox.h"

#include "mends/designedtitlebar.h"
#include "mends/messageboxoverparent.h"
#include "mends/messageboxtitleroom.h"
#include "mends/toolkitinformationsign.h"
#include "mends/upwithoutminimizebox.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace platform {

namespace {

class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            placeOverParent(this);
    }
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
    if (programTitleBars())
        bearTitleBar(&box, Qt::WindowCloseButtonHint);
    keepTitleRoom(&box);
    keepToolkitSign(&box);
    keepUpWithoutMinimizeBox(&box);
    // A button of the box's own, not the toolkit's standard OK: the
    // caption "ОК" in Cyrillic letters, with no icon, that no change of
    // the toolkit's language puts back to "OK". Enter presses it, and
    // so does Esc, as it is the only button.
    box.setDefaultButton(box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole));
    box.exec();
}

} // namespace platform
