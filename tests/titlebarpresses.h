// A title bar's box pressed as the player presses it.
#pragma once

#include <QCoreApplication>
#include <QtTest>

// A press on the box at `box` in `bar`, taken off it before its release:
// what a player does who changes their mind, and which must do nothing.
inline void pressTakenOff(QWidget *bar, const QRect &box)
{
    const QPoint beside = box.bottomLeft() + QPoint(-3, 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, box.center());
    QTest::mouseMove(bar, beside);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, beside);
    QCoreApplication::processEvents();
}
