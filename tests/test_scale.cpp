// The check of the toolkit's scale factors that start-up makes before the
// toolkit reads them, and their removal from the environment.
#include "mends/usablescalefactors.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

// Checks which scale-factor strings count as usable, single or in a list, and what dropping the
// unusable ones does to a process's environment. The first two tests pass rows of value and
// verdict straight to the check functions. The third starts this same executable again with a
// marker variable set. main() then drops and prints instead of running tests, and the parent
// compares the child's output with the row. The marker must be spelt alike in dropUnusable() and
// main(): a child that missed it would run the whole test again and start children of its own.
class TestScale : public QObject {
    Q_OBJECT

private slots:
    void scaleFactor_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("usable");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("1.5") << QByteArray("1.5") << true;
        QTest::newRow("2") << QByteArray("2") << true;
        // Both bounds belong to the range: 0.25 and 4 pass, while 0.24 and 4.01 further down fail.
        QTest::newRow("lower bound") << QByteArray("0.25") << true;
        QTest::newRow("upper bound") << QByteArray("4") << true;
        QTest::newRow("exponent") << QByteArray("2e0") << true;
        QTest::newRow("blanks around") << QByteArray(" 2 ") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-1") << QByteArray("-1") << false;
        QTest::newRow("below the lower bound") << QByteArray("0.24") << false;
        QTest::newRow("above the upper bound") << QByteArray("4.01") << false;
        QTest::newRow("1000") << QByteArray("1000") << false;
        QTest::newRow("not a number") << QByteArray("abc") << false;
        QTest::newRow("number then letters") << QByteArray("2x") << false;
        QTest::newRow("decimal comma") << QByteArray("1,5") << false;
        QTest::newRow("nan") << QByteArray("nan") << false;
        QTest::newRow("inf") << QByteArray("inf") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void scaleFactor()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, usable);
        QCOMPARE(platform::isUsableScaleFactor(value), usable);
    }

    void screenScaleFactors_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("usable");
        QTest::newRow("one factor") << QByteArray("2") << true;
        QTest::newRow("by screen in turn") << QByteArray("1.5;2") << true;
        QTest::newRow("by name") << QByteArray("HDMI-1=2;eDP-1=1") << true;
        QTest::newRow("names and not") << QByteArray("2;DP-2=1.5") << true;
        // Empty parts are passed over, but at least one factor must remain: ";2;" holds one, ";;"
        // below holds none and fails.
        QTest::newRow("empty parts skipped") << QByteArray(";2;") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-1") << QByteArray("-1") << false;
        QTest::newRow("1000") << QByteArray("1000") << false;
        QTest::newRow("not a number") << QByteArray("abc") << false;
        // One bad factor condemns the whole list, whether it stands by position or, as in the next
        // row, by name.
        QTest::newRow("one bad of two") << QByteArray("1.5;1000") << false;
        QTest::newRow("a bad one by name") << QByteArray("HDMI-1=2;eDP-1=0") << false;
        QTest::newRow("name without a factor") << QByteArray("HDMI-1=") << false;
        QTest::newRow("factor without a name") << QByteArray("=2") << false;
        QTest::newRow("only separators") << QByteArray(";;") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void screenScaleFactors()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, usable);
        QCOMPARE(platform::isUsableScreenScaleFactors(value), usable);
    }

    // What start-up leaves of the two variables, and what it says: run in
    // a child process, the one whose environment and stderr it changes.
    void dropUnusable_data()
    {
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<QByteArray>("screens");
        QTest::addColumn<QByteArray>("output"); // the child's environment after it, then stderr
        QTest::newRow("both usable") << QByteArray("1.5") << QByteArray("eDP-1=2")
                                     << QByteArray("QT_SCALE_FACTOR=1.5\nQT_SCREEN_SCALE_FACTORS=eDP-1=2\n");
        // Neither variable is expected in the output, as both are gone from the environment; what
        // remains is one message for each, the single factor's first.
        QTest::newRow("both bad")
            << QByteArray("0") << QByteArray("1000")
            << QByteArray("kvadrilo: масштаб QT_SCALE_FACTOR=«0» не принят: нужно число от 0.25 до 4\n"
                          "kvadrilo: масштаб QT_SCREEN_SCALE_FACTORS=«1000» не принят: нужно число от 0.25 до 4\n");
        QTest::newRow("a bad one, a usable one")
            << QByteArray("-1") << QByteArray("2")
            << QByteArray("QT_SCREEN_SCALE_FACTORS=2\n"
                          "kvadrilo: масштаб QT_SCALE_FACTOR=«-1» не принят: нужно число от 0.25 до 4\n");
        // The checks above call an empty value unusable, yet here it stays set and draws no
        // message.
        QTest::newRow("empty is unset") << QByteArray("") << QByteArray("")
                                        << QByteArray("QT_SCALE_FACTOR=\nQT_SCREEN_SCALE_FACTORS=\n");
        // The line break is shown as a question mark, which keeps the message on one line.
        QTest::newRow("a line break in the value")
            << QByteArray("2\n3") << QByteArray("")
            << QByteArray("QT_SCREEN_SCALE_FACTORS=\n"
                          "kvadrilo: масштаб QT_SCALE_FACTOR=«2?3» не принят: нужно число от 0.25 до 4\n");
    }
    void dropUnusable()
    {
        QFETCH(QByteArray, scale);
        QFETCH(QByteArray, screens);
        QFETCH(QByteArray, output);
        QProcess child;
        // Starts from the parent's environment, so that the child keeps settings such as library
        // paths; the inserts below replace values of the same name.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromUtf8(scale));
        environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QString::fromUtf8(screens));
        environment.insert(QStringLiteral("KVADRILO_TEST_DROP_SCALE"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // applicationFilePath() needs the application object that main() makes before running the
        // tests.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // The two streams are read from separate pipes and joined in a fixed order, so the
        // comparison does not depend on when the child wrote to which.
        QCOMPARE(child.readAllStandardOutput() + child.readAllStandardError(), output);
    }
};

// The child of dropUnusable(): drops what it must, then prints what is left.
int main(int argc, char *argv[])
{
    // Comes before any application object, so that the child does nothing but drop and print. The
    // marker's presence counts, not its value.
    if (qEnvironmentVariableIsSet("KVADRILO_TEST_DROP_SCALE")) {
        platform::dropUnusableScaleFactors();
        for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
            // True for a variable set to an empty value too, which tells "left empty" from
            // "removed".
            if (qEnvironmentVariableIsSet(name))
                std::printf("%s=%s\n", name, qgetenv(name).constData());
        }
        std::fflush(stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scale.moc"
