// The game as main() builds it, with the fakes of tests/fakeservices.h in
// place of the real services, so the windows can be driven offscreen.
#pragma once

#include "fakeservices.h"
#include "forms.h"
#include "gametimedialog.h"
#include "layouts.h"
#include "mainwindow.h"
#include "process/systemservices.h"
#include "services/paths.h"
#include "services/services.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>

// The program as main() builds it, with fakes in place of the real services.
struct Game : FakeServices {
    ui::Forms forms{services};

    // The window shown and its first events handled, as the event loop
    // would before the player can do anything. The message boxes are the
    // fake ones unless others are given.
    explicit Game(platform::MessageBoxes *boxes = nullptr, platform::Loading loading = platform::Loading::ToShowLater)
        : FakeServices(boxes)
    {
        forms.form1(loading).show();
        QCoreApplication::processEvents();
    }
    ~Game() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::MainWindow &form1() { return forms.form1(); }

    // The board as sixteen tokens row by row, "_" for a blank cell.
    QString board()
    {
        QStringList cells;
        for (int cell = 1; cell <= 16; ++cell) {
            const QString text = form1().tile(cell)->text();
            cells << (text.isEmpty() ? QStringLiteral("_") : text);
        }
        return cells.join(u' ');
    }

    // Lays out the board and lets the window draw it, as the player would
    // see it.
    void setBoard(const QString &tokens)
    {
        const QStringList cells = tokens.split(u' ');
        for (int cell = 1; cell <= 16; ++cell) {
            const QString &token = cells.at(cell - 1);
            form1().tile(cell)->setText(token == u"_" ? QString() : token);
        }
        draw();
    }

    // Handles the events that wait, as the event loop would between two
    // inputs of the player: the windows draw what changed.
    void draw() { QCoreApplication::processEvents(); }

    bool ended() const { return !programEnd.exitCodes.empty(); }
};

// The program with the toolkit's message boxes, as main() builds it; the
// rest of its services faked.
struct RealServices {
    platform::SystemServices system;
};
struct GameWithRealMessageBoxes : RealServices, Game {
    GameWithRealMessageBoxes()
        : Game(&system.services().messageBoxes)
    { }
};

// Where the game looks for its win sound: drive C: is its data folder's
// drive_c.
inline QString winSoundFile()
{
    return platform::dataDirectory() + QStringLiteral("/drive_c/Program Files/Plus!/THEMES/Бейсбол - восклицание.wav");
}

// How many pixels of the control, drawn, are exactly this colour.
inline int pixelsIn(QWidget *control, const QColor &colour)
{
    const QImage image = control->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

inline const QString SolvedBoard = QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 _");
inline const QString BlankBoard = QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
