// The game time entries the tests try, each with what the check makes of it,
// for the rule's test and the dialog's alike.
#pragma once

#include "timedgame.h"

#include <QString>
#include <QtTest>

// Gives each entry to add(name, entry, kind, minutes): its row's name, the
// text, what the check makes of it (a core::EntryKind) and its minutes.
template <typename Add> void forEachEntry(Add add)
{
    const int missing = int(core::EntryKind::Missing);
    const int accepted = int(core::EntryKind::Accepted);
    const int wrong = int(core::EntryKind::Wrong);
    add("empty", QStringLiteral(""), missing, 0);
    add("0", QStringLiteral("0"), missing, 0);
    for (int n = 1; n <= 59; ++n)
        add(qPrintable(QString::number(n)), QString::number(n), accepted, n);
    const char *const wrongEntries[] = {"00",  "05",  "09",  " 5",  "5 ",  "+5",  "-1",  "-0", "60", "99",
                                        "100", "1.5", "1,5", "5e1", "abc", "0x1", "\t5", "  ", "5 5"};
    for (const char *entry : wrongEntries)
        add(entry, QString::fromUtf8(entry), wrong, 0);
    add("Arabic-Indic five", QStringLiteral("٥"), wrong, 0);
    add("full-width five", QStringLiteral("５"), wrong, 0);
    add("superscript two", QStringLiteral("²"), wrong, 0);
    add("Cyrillic О for zero", QStringLiteral("1О"), wrong, 0);
    add("32,767 digits, the text box's bound", QString(32767, u'1'), wrong, 0);
}

// Adds the columns entry (QString), kind (int, a core::EntryKind) and
// minutes (int), and a row per entry.
inline void addEntryRows()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minutes");
    forEachEntry([](const char *name, const QString &entry, int kind, int minutes) {
        QTest::newRow(name) << entry << kind << minutes;
    });
}
