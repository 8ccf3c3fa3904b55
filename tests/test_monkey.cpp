// A monkey plays random events against the real windows offscreen: clicks,
// keys, double-clicks, dialog entries and closes, and timer ticks, also
// while a message box is open. After every event the game must still make
// sense. KVADRILO_MONKEY_SEED replays a run; KVADRILO_MONKEY_EVENTS sets its
// length.
#include "fakes.h"

#include "process/application.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// The numeric value is what a failure message prints as the kind, so 0 is Tile, 11 is Tick2 and 16
// is DialogClose. Reordering the entries changes what a reported number means.
enum class Event {
    Tile,
    Play,
    Enter,
    Escape,
    Exit,
    CloseBox,
    Option1,
    Option2,
    DoubleClickOption2,
    NearlySolve,
    Tick1,
    Tick2,
    DialogEntry,
    DialogOk,
    DialogEnter,
    DialogEscape,
    DialogClose,
};

// Entries at and just past the edges of a number field: empty, leading zeros, stray spaces, signs,
// a fraction, letters, non-ASCII digits, and a value too large for a 32-bit int. The bytes are
// decoded as UTF-8 before they reach the text box.
const char *const Entries[] = {"",   "0",  "1",  "3",   "59",  "60", "00", "05",          " 5",
                               "5 ", "+5", "-1", "1.5", "abc", "٥",  "５", "999999999999"};

class Monkey {
public:
    explicit Monkey(quint32 seed)
        : m_random(seed)
    {
        newGame();
    }

    // Plays one event; returns a description of what broke, or nothing.
    QString step()
    {
        const Event event = pick();
        m_last = event;
        perform(event);
        return check(event);
    }

    QString lastEvent() const { return QString::number(int(m_last)); }
    QString summary() const
    {
        return QStringLiteral("%1 games, %2 wins, %3 entry errors, %4 countdowns run out")
            .arg(m_games)
            .arg(m_wins)
            .arg(m_errorMessages)
            .arg(m_countdownEnds);
    }

private:
    void newGame()
    {
        if (m_game) {
            // Boxes are tallied only when a game is replaced, so those of the game still running
            // at the end appear in neither count, while m_games does include that game. A box with
            // any title but the winning one counts as an entry error.
            for (const auto &shown : m_game->messageBoxes.shown)
                ++(shown.title == u"ПОБЕДА!" ? m_wins : m_errorMessages);
        }
        // The old game must be gone before the next is built. Assignment alone would construct the
        // new Game while the old one was still alive.
        m_game.reset();
        m_game = std::make_unique<Game>();
        ++m_games;
        m_game->random.value = 0.0;
        // The callback holds a pointer to this Monkey, so the object must stay where it is for as
        // long as the game lives.
        m_game->messageBoxes.whileOpen = [this] { whileMessageIsOpen(); };
    }

    ui::MainWindow &form1() { return m_game->form1(); }
    ui::GameTimeDialog *dialog() { return m_game->forms.loadedForm3(); }
    bool dialogUp() { return dialog() && dialog()->isVisible(); }

    Event pick()
    {
        // Ticks come often, as they do in play; the ways out are rare, so
        // games last long enough to reach their far states.
        const int roll = m_random.bounded(10000);
        // Each bound is cumulative and exclusive, so the width of a band is its probability: 4000
        // to 6999 gives Tick2 30 percent, and a roll of 7000 is already Play. The bounds must keep
        // ascending. The three ways out take 5 rolls each, 0.15 percent together.
        if (roll < 2800)
            return Event::Tile;
        if (roll < 4000)
            return Event::Tick1;
        if (roll < 7000)
            return Event::Tick2;
        if (roll < 7300)
            return Event::Play;
        if (roll < 7500)
            return Event::Enter;
        if (roll < 7700)
            return Event::Option1;
        if (roll < 8000)
            return Event::Option2;
        if (roll < 8300)
            return Event::DoubleClickOption2;
        if (roll < 8350)
            return Event::NearlySolve;
        if (roll < 8850)
            return Event::DialogEntry;
        if (roll < 9150)
            return Event::DialogOk;
        if (roll < 9350)
            return Event::DialogEnter;
        if (roll < 9450)
            return Event::DialogEscape;
        if (roll < 9750)
            return Event::DialogClose;
        if (roll < 9755)
            return Event::Escape;
        if (roll < 9760)
            return Event::Exit;
        if (roll < 9765)
            return Event::CloseBox;
        // The remaining rolls, 9765 to 9999, add 2.35 percent to the 12 percent Tick1 has above.
        return Event::Tick1;
    }

    // A player can only use the window that is up, and only its visible
    // controls; the timers tick whatever is up.
    void perform(Event event)
    {
        // This reference holds for the whole event, because a game is replaced only later, in
        // check().
        ui::MainWindow &form = form1();
        const bool mainUp = form.isVisible();
        m_game->random.value = m_random.generateDouble();
        switch (event) {
        case Event::Tile:
            // The upper bound is exclusive, so this picks cell 1 to 16, the blank one included.
            // The draw happens only when the window is up, so the random sequence depends on how
            // the game behaves as well as on the seed.
            if (mainUp)
                QTest::mouseClick(form.tile(m_random.bounded(1, 17)), Qt::LeftButton);
            break;
        case Event::Play:
            if (mainUp && form.Command17->isVisible())
                QTest::mouseClick(form.Command17, Qt::LeftButton);
            break;
        case Event::Enter:
            // Keys go to the widget with the focus, as on a real desktop, and to the form itself
            // when nothing has it.
            if (mainUp)
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Return);
            break;
        case Event::Escape:
            if (mainUp)
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
            break;
        case Event::Exit:
            if (mainUp)
                QTest::mouseClick(form.Command18, Qt::LeftButton);
            break;
        case Event::CloseBox:
            if (mainUp)
                form.close();
            break;
        case Event::Option1:
            if (mainUp && form.Option1->isVisible())
                QTest::mouseClick(form.Option1, Qt::LeftButton);
            break;
        case Event::Option2:
            if (mainUp && form.Option2->isVisible())
                QTest::mouseClick(form.Option2, Qt::LeftButton);
            break;
        case Event::DoubleClickOption2:
            if (mainUp && form.Option2->isVisible()) {
                // The double-click is sent to the native window, not to the button, so Qt does the
                // routing itself. That needs the button's centre in form coordinates, and any
                // events still queued are delivered before check() looks.
                const QPoint at = form.Option2->mapTo(&form, form.Option2->rect().center());
                QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
                QCoreApplication::processEvents();
            }
            break;
        case Event::NearlySolve:
            // The player has played most of a game: one move from solved.
            if (mainUp && !isAllBlank())
                m_game->setBoard(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15"));
            break;
        case Event::Tick1:
            form.Timer1->tick();
            break;
        case Event::Tick2:
            form.Timer2->tick();
            break;
        case Event::DialogEntry:
            if (dialogUp())
                dialog()->Text1->setText(QString::fromUtf8(Entries[m_random.bounded(int(std::size(Entries)))]));
            break;
        case Event::DialogOk:
            if (dialogUp())
                QTest::mouseClick(dialog()->Command1, Qt::LeftButton);
            break;
        case Event::DialogEnter:
            if (dialogUp())
                QTest::keyClick(dialog()->Text1, Qt::Key_Return);
            break;
        case Event::DialogEscape:
            if (dialogUp())
                QTest::keyClick(dialog()->Text1, Qt::Key_Escape);
            break;
        case Event::DialogClose:
            if (dialogUp())
                dialog()->close();
            break;
        }
    }

    // While a message box is open only the timers can act.
    void whileMessageIsOpen()
    {
        // The box now open counts as one, so two means a tick opened another on top of it. A
        // callback has no way to return the failure, so it is kept in m_broken for check() to
        // report.
        if (m_game->forms.guard().openMessageBoxes() > 1)
            m_broken = QStringLiteral("a second message box opened");
        // Runs zero to three ticks, each on a timer chosen at random.
        for (int i = m_random.bounded(4); i > 0; --i) {
            if (m_random.bounded(2))
                form1().Timer1->tick();
            else
                form1().Timer2->tick();
        }
    }

    // True for a board with no tiles on it at all, as opposed to one in play, which has exactly
    // one empty cell.
    bool isAllBlank()
    {
        for (int cell = 1; cell <= 16; ++cell) {
            if (!form1().tile(cell)->text().isEmpty())
                return false;
        }
        return true;
    }

    QString check(Event event)
    {
        // This comes first because the branch below can start a new game and return success.
        if (!m_broken.isEmpty())
            return m_broken;
        if (m_game->ended()) {
            const bool byPlayer = event == Event::Exit || event == Event::Escape || event == Event::CloseBox;
            // An end by countdown is accepted only when the event itself was a Timer2 tick and the
            // label has reached " 0".
            const bool byCountdown = event == Event::Tick2 && form1().Label1->text() == u" 0";
            if (!byPlayer && !byCountdown)
                return QStringLiteral("the program ended by itself");
            m_countdownEnds += byCountdown;
            // Comparing the whole list catches a wrong code and also a repeated end: {1} and {0,
            // 0} both fail.
            if (m_game->programEnd.exitCodes != std::vector<int>{0})
                return QStringLiteral("the program did not end once with code 0");
            newGame();
            return QString();
        }
        if (!isAllBlank()) {
            // The set drops duplicates, so two 7s and no 8 leave 14 entries and fail the
            // comparison with 1 to 15. Blanks are counted apart, since the set cannot show how
            // many there were.
            QSet<QString> tiles;
            int blanks = 0;
            for (int cell = 1; cell <= 16; ++cell) {
                const QString text = form1().tile(cell)->text();
                text.isEmpty() ? void(++blanks) : void(tiles.insert(text));
            }
            QSet<QString> expected;
            for (int tile = 1; tile <= 15; ++tile)
                expected.insert(QString::number(tile));
            if (blanks != 1 || tiles != expected)
                return QStringLiteral("board broken: ") + m_game->board();
        }
        // Equal values mean that both windows are visible or that neither is.
        if (form1().isVisible() == dialogUp())
            return QStringLiteral("not exactly one window visible");
        const QString status = form1().Label1->text();
        // Checked in both directions: the word must show while Option1 is on, and must not show
        // while it is off.
        if (form1().Option1->isChecked() != (status == u"Удачи"))
            return QStringLiteral("status label out of step with the mode: ") + status;
        // One leading space is allowed, so " 0" and "59" pass, while an empty label or "-1" fails.
        static const QRegularExpression number(QStringLiteral("^ ?[0-9]+$"));
        if (form1().Option2->isChecked() && !number.match(status).hasMatch())
            return QStringLiteral("countdown is no number: ") + status;
        return QString();
    }

    QRandomGenerator m_random;
    std::unique_ptr<Game> m_game;
    Event m_last = Event::Tile;
    // Never cleared, not even by newGame(), so once set it fails every later check.
    QString m_broken;
    int m_games = 0;
    int m_wins = 0;
    int m_errorMessages = 0;
    int m_countdownEnds = 0;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the test function, so the application is set up before the first window is
    // created.
    void initTestCase() { platform::setUpApplication(*qApp); }

    void randomPlay()
    {
        bool fromEnvironment = false;
        quint32 seed = qEnvironmentVariableIntValue("KVADRILO_MONKEY_SEED", &fromEnvironment);
        if (!fromEnvironment)
            seed = QRandomGenerator::global()->generate();
        bool countGiven = false;
        // A given count of 0 is respected: the first game is built but no event is played.
        int events = qEnvironmentVariableIntValue("KVADRILO_MONKEY_EVENTS", &countGiven);
        if (!countGiven)
            events = 100000;
        Monkey monkey(seed);
        for (int i = 0; i < events; ++i) {
            const QString broken = monkey.step();
            if (!broken.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("%1 after event %2 (kind %3); replay with "
                                                "KVADRILO_MONKEY_SEED=%4")
                                     .arg(broken)
                                     .arg(i)
                                     .arg(monkey.lastEvent())
                                     .arg(seed)));
            }
            // The test never returns to the event loop, where objects released with deleteLater()
            // would normally be destroyed. Sending those events by hand keeps them from piling up
            // over a long run.
            if (i % 1000 == 0)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qInfo("seed %u, %d events: %s", seed, events, qPrintable(monkey.summary()));
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
