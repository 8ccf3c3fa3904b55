// The game time entries the tests try, each with what the check makes of it,
// for the rule's test and the dialog's alike.
#pragma once

#include "timedgame.h"

#include <QString>
#include <QtTest>

// Adds the columns entry (QString), kind (int, a core::EntryKind) and
// minutes (int), and a row per entry.
inline void addEntryRows()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minutes");
    const int missing = int(core::EntryKind::Missing);
    const int accepted = int(core::EntryKind::Accepted);
    const int wrong = int(core::EntryKind::Wrong);
    QTest::newRow("empty") << "" << missing << 0;
    QTest::newRow("0") << "0" << missing << 0;
    for (int n = 1; n <= 59; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << QString::number(n) << accepted << n;
    const char *const wrongEntries[] = {"00", "05", "09", " 5", "5 ", "+5", "-1", "-0", "60", "99",
                                        "100", "1.5", "1,5", "5e1", "abc", "0x1", "\t5", "  ", "5 5"};
    for (const char *entry : wrongEntries)
        QTest::newRow(entry) << QString::fromUtf8(entry) << wrong << 0;
    QTest::newRow("Arabic-Indic five") << QStringLiteral("٥") << wrong << 0;
    QTest::newRow("full-width five") << QStringLiteral("５") << wrong << 0;
    QTest::newRow("superscript two") << QStringLiteral("²") << wrong << 0;
    QTest::newRow("Cyrillic О for zero") << QStringLiteral("1О") << wrong << 0;
    QTest::newRow("32,767 digits, the text box's bound") << QString(32767, u'1') << wrong << 0;
}
