// The program's own faces: a player's own "Comic Sans MS" before Comic
// Relief, and a start that goes on as usual, every letter drawn, when a font
// file is broken or is no file at all; shown by labels in the font of the
// main window's labels. The faces the game's windows come out in are their
// own tests' (test_mainwindow.cpp, test_gametimedialog.cpp).
#include "fakeservices.h"

#include "process/application.h"
#include "process/fonts.h"
#include "services/paths.h"
#include "window/form.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::Label;

namespace {

const QString ComicRelief = QStringLiteral("Comic Relief");
const QStringList FontFiles = {QStringLiteral("ComicRelief-Bold.ttf"), QStringLiteral("ComicRelief-Regular.ttf")};

QString fontsFolder()
{
    return platform::dataDirectory() + QStringLiteral("/fonts");
}

// The program's font setup from `folder`, as a fresh start would make it.
void setUpFontsAfresh(const QString &folder)
{
    QFontDatabase::removeAllApplicationFonts();
    QFont::removeSubstitutions(QStringLiteral("Comic Sans MS"));
    platform::setUpFonts(folder);
}

// Damages a font file the way `damage` says.
void damage(const QString &path, const QString &damage)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    if (damage == u"missing") {
        QVERIFY(file.remove());
        return;
    }
    // Opened, a named pipe would wait for a writer for ever.
    if (damage == u"a named pipe" || damage == u"a folder") {
        QVERIFY(file.remove());
        if (damage == u"a named pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(path));
        return;
    }
    QByteArray content;
    if (damage == u"cut in its letters")
        content = whole.left(whole.size() * 2 / 5);
    else if (damage == u"cut at its end")
        content = whole.left(whole.size() - 64);
    else if (damage == u"not a font")
        content = QByteArrayLiteral("true\x00\x0c\x00\x80 no tables here, only words\n").repeated(200);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Labels in the main window's label font (ui/mainwindow.cpp), with its
// labels' words, built by a window's table as the game's are.
class DesignedLabels : public platform::Form {
public:
    explicit DesignedLabels(FakeServices &fakes)
        : Form(fakes.services, fakes.guard, {"Шрифты", {0, 0, 1800, 1680}, platform::MinimizeBox | platform::CloseBox})
    {
        static constexpr platform::Font LabelFont{"Comic Sans MS", 14.25, 700};
        using platform::label;
        static const platform::Control<DesignedLabels> table[] = {
            label(&DesignedLabels::Label1, "Label1", {120, 120, 1335, 495}, "Удачи").font(LabelFont),
            label(&DesignedLabels::Label2, "Label2", {120, 720, 1575, 375}, "Осталось").font(LabelFont),
            label(&DesignedLabels::Label3, "Label3", {120, 1200, 1575, 375}, "секунд").font(LabelFont),
        };
        build(this, table);
    }
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label3 = nullptr;

protected:
    void systemClose() override { }
};

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::setUpApplication(*qApp);
        // The start's queued work, done before the first window is painted.
        QCoreApplication::sendPostedEvents();
        for (const QString &name : FontFiles)
            QVERIFY2(QFile::exists(fontsFolder() + u'/' + name), qPrintable(name));
    }

    // A player with a Comic Sans MS of their own gets it: here the stand-in's
    // regular face under that name, registered first as a system's would be.
    void ownComicSansWins()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString own = folder.filePath(QStringLiteral("own.ttf"));
        const QString rename = QStringLiteral(
            "import sys\n"
            "from fontTools.ttLib import TTFont\n"
            "font = TTFont(sys.argv[1])\n"
            "for record in font['name'].names:\n"
            "    if record.nameID in (1, 4, 6):\n"
            "        record.string = 'Comic Sans MS' if record.nameID != 6 else 'ComicSansMS'\n"
            "font.save(sys.argv[2])\n");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), rename, fontsFolder() + QStringLiteral("/ComicRelief-Regular.ttf"), own});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        QFile file(own);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFontDatabase::removeAllApplicationFonts();
        QCOMPARE(QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(file.readAll())),
                 QStringList(QStringLiteral("Comic Sans MS")));
        QFont::removeSubstitutions(QStringLiteral("Comic Sans MS"));
        platform::setUpFonts(fontsFolder());

        FakeServices fakes;
        DesignedLabels form(fakes);
        form.show();
        for (const Label *label : {form.Label1, form.Label2, form.Label3})
            QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Comic Sans MS"));
    }

    void brokenFontFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("face"); // the labels' face then
        const QStringList bold = {FontFiles.first()};
        const QString sans = QStringLiteral("Liberation Sans");
        QTest::newRow("bold missing") << "missing" << bold << ComicRelief;
        QTest::newRow("bold empty") << "empty" << bold << ComicRelief;
        // Registered, the bold face keeps the regular one out, but cannot
        // draw: the labels are drawn in the stand-in for a missing face.
        QTest::newRow("bold cut in its letters") << "cut in its letters" << bold << sans;
        QTest::newRow("bold cut at its end") << "cut at its end" << bold << ComicRelief;
        QTest::newRow("bold not a font") << "not a font" << bold << ComicRelief;
        QTest::newRow("bold a named pipe") << "a named pipe" << bold << ComicRelief;
        QTest::newRow("bold a folder") << "a folder" << bold << ComicRelief;
        QTest::newRow("both missing") << "missing" << FontFiles << sans;
        QTest::newRow("both empty") << "empty" << FontFiles << sans;
        QTest::newRow("both cut in their letters") << "cut in its letters" << FontFiles << sans;
        QTest::newRow("both not fonts") << "not a font" << FontFiles << sans;
        QTest::newRow("both named pipes") << "a named pipe" << FontFiles << sans;
        QTest::newRow("both folders") << "a folder" << FontFiles << sans;
    }

    // The labels come up as usual, with no message box, and every letter
    // of them is drawn from the nearest whole face.
    void brokenFontFile()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, files);
        QFETCH(QString, face);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString &name : FontFiles)
            QVERIFY(QFile::copy(fontsFolder() + u'/' + name, folder.filePath(name)));
        for (const QString &name : files)
            damage(folder.filePath(name), kind);
        if (QTest::currentTestFailed())
            return;

        setUpFontsAfresh(folder.path());
        FakeServices fakes;
        DesignedLabels form(fakes);
        form.show();
        QCoreApplication::processEvents();
        QVERIFY(form.isVisible());
        QVERIFY(!form.grab().isNull());
        for (const Label *label : {form.Label1, form.Label2, form.Label3}) {
            QVERIFY(label->isVisible());
            QCOMPARE(QFontInfo(label->font()).family(), face);
            QCOMPARE(lettersNotInFace(label->font(), label->text()), QString());
        }
        QCOMPARE(form.Label1->text(), QStringLiteral("Удачи"));
        QVERIFY(fakes.messageBoxes.shown.empty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cleanup() { setUpFontsAfresh(fontsFolder()); }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
