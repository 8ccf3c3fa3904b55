// The program's own faces: Comic Relief with every letter of the labels'
// words where the system has no "Comic Sans MS", a metric-compatible face
// for "Times New Roman", one sans face for the toolkit's texts, and a start
// that goes on as usual when a font file is broken or is no file at all.
#include "fakes.h"

#include "process/application.h"
#include "process/fonts.h"
#include "services/paths.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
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

// The letters of `text` that the face `font` resolves to cannot draw: each
// would be drawn blank, or from another face.
QString lettersNotInFace(const QFont &font, const QString &text)
{
    const QRawFont face = QRawFont::fromFont(font);
    QString missing;
    for (const QChar letter : text) {
        const quint32 glyph = face.glyphIndexesForString(QString(letter)).value(0);
        if (!face.supportsCharacter(letter) || glyph == 0 || face.pathForGlyph(glyph).isEmpty())
            missing += letter;
    }
    return missing;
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

    void labelsInComicReliefBold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::newRow("Label1") << "Label1" << "Удачи";
        QTest::newRow("Label2") << "Label2" << "Осталось";
        QTest::newRow("Label3") << "Label3" << "секунд";
    }

    void labelsInComicReliefBold()
    {
        if (QFontDatabase::hasFamily(QStringLiteral("Comic Sans MS")))
            QSKIP("This system has a Comic Sans MS of its own, which the labels use");
        QFETCH(QString, name);
        QFETCH(QString, word);
        Game game;
        const Label *label = game.form1().findChild<Label *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), word);
        const QFontInfo face(label->font());
        QCOMPARE(face.family(), ComicRelief);
        QCOMPARE(face.styleName(), QStringLiteral("Bold"));
        QCOMPARE(QRawFont::fromFont(label->font()).styleName(), QStringLiteral("Bold"));
        QCOMPARE(lettersNotInFace(label->font(), word), QString());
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

        Game game;
        for (const Label *label : {game.form1().Label1, game.form1().Label2, game.form1().Label3})
            QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Comic Sans MS"));
    }

    void dialogFontsMetricCompatible()
    {
        Game game;
        ui::GameTimeDialog &dialog = game.forms.form3();
        for (QWidget *control : {static_cast<QWidget *>(dialog.Text1), static_cast<QWidget *>(dialog.Label1)}) {
            const QString family = QFontInfo(control->font()).family();
            QVERIFY2(family == u"Times New Roman" || family == u"Liberation Serif", qPrintable(family));
            QCOMPARE(lettersNotInFace(control->font(), QStringLiteral("МИН0123456789")), QString());
        }
    }

    // The message boxes' text and button, the push buttons and the option
    // buttons share one face and size.
    void oneSansFaceForTheToolkitsTexts()
    {
        Game game;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Ошибка"), QStringLiteral("Введите время!"),
                        QMessageBox::Ok, &game.form1());
        const QLabel *message = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(message);
        const QFont buttons = game.form1().Command17->font();
        for (const QWidget *text :
             {static_cast<const QWidget *>(message), static_cast<const QWidget *>(box.button(QMessageBox::Ok)),
              static_cast<const QWidget *>(game.form1().Option1), static_cast<const QWidget *>(game.form1().tile(1))}) {
            QCOMPARE(QFontInfo(text->font()).family(), QFontInfo(buttons).family());
            QCOMPARE(text->font().pointSizeF(), buttons.pointSizeF());
        }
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

    // The window comes up as usual, with no message box, and every letter
    // of its labels is drawn from the nearest whole face.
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
        Game game;
        ui::MainWindow &form = game.form1();
        QVERIFY(form.isVisible());
        form.Label2->show();
        form.Label3->show();
        QVERIFY(!form.grab().isNull());
        for (const Label *label : {form.Label1, form.Label2, form.Label3}) {
            QCOMPARE(QFontInfo(label->font()).family(), face);
            QCOMPARE(lettersNotInFace(label->font(), label->text()), QString());
        }
        QCOMPARE(form.Label1->text(), QStringLiteral("Удачи"));
        QVERIFY(game.messageBoxes.shown.empty());
    }

    void cleanup() { setUpFontsAfresh(fontsFolder()); }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
