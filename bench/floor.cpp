// The floor of the start-up benchmark: a bare Qt Widgets window with the
// same controls as the game's main window (18 push buttons, 2 option
// buttons, 3 labels) and a 100 ms timer, and nothing else: no icon, no
// translation, no font substitutions, no multimedia. Linked to Qt Widgets
// only. What the game costs above this window is the game's own.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Квадрило floor"));
    window.setFixedSize(281, 178);

    QPushButton *tiles[16];
    for (int i = 0; i < 16; ++i) {
        tiles[i] = new QPushButton(QString(), &window);
        tiles[i]->setGeometry(8 + 40 * (i % 4), 8 + 40 * (i / 4), 41, 41);
    }
    (new QPushButton(QStringLiteral("Играть"), &window))->setGeometry(192, 8, 73, 33);
    (new QPushButton(QStringLiteral("Выйти"), &window))->setGeometry(192, 136, 73, 33);
    auto *untimed = new QRadioButton(QStringLiteral("Без времени "), &window);
    untimed->setGeometry(184, 48, 89, 17);
    untimed->setChecked(true);
    (new QRadioButton(QStringLiteral("На время"), &window))->setGeometry(184, 72, 73, 17);
    (new QLabel(QStringLiteral("Удачи"), &window))->setGeometry(184, 96, 89, 33);
    auto *left = new QLabel(QStringLiteral("Осталось"), &window);
    left->setGeometry(80, 192, 105, 25);
    left->hide();
    auto *seconds = new QLabel(QStringLiteral("секунд"), &window);
    seconds->setGeometry(80, 224, 105, 25);
    seconds->hide();

    // The win poll's counterpart: reads the fifteen captions every 100 ms.
    QTimer poll;
    int solved = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        bool inOrder = true;
        for (int i = 0; i < 15 && inOrder; ++i)
            inOrder = tiles[i]->text() == QString::number(i + 1);
        solved += inOrder;
    });
    poll.start(100);

    window.show();
    return app.exec();
}
