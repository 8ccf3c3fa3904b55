// The move, the starting layouts and the win check, on a plain board.
#include "board.h"
#include "layouts.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QtTest>

#include <array>
#include <cstdlib>

namespace {

// A board of sixteen texts, written and read as "1 2 ... 15 _".
class Board : public core::Cells {
public:
    explicit Board(const QString &tokens = QString())
    {
        if (tokens.isEmpty())
            return;
        const QStringList cells = tokens.split(u' ');
        for (int cell = 1; cell <= 16; ++cell)
            m_texts[cell] = cells[cell - 1] == u"_" ? std::string() : cells[cell - 1].toStdString();
    }
    std::string text(int cell) const override { return m_texts.at(cell); }
    void setText(int cell, const std::string &text) override { m_texts.at(cell) = text; }
    QString tokens() const
    {
        QStringList cells;
        for (int cell = 1; cell <= 16; ++cell)
            cells << (m_texts[cell].empty() ? QStringLiteral("_") : QString::fromStdString(m_texts[cell]));
        return cells.join(u' ');
    }

private:
    std::array<std::string, 17> m_texts;
};

// Tiles 1 to 15 in the other cells, in order, with the blank at `blank`.
Board boardWithBlankAt(int blank)
{
    Board board;
    int tile = 1;
    for (int cell = 1; cell <= 16; ++cell)
        board.setText(cell, cell == blank ? std::string() : std::to_string(tile++));
    return board;
}

bool holdsEachTileOnceAndOneBlank(const Board &board)
{
    QSet<QString> seen;
    int blanks = 0;
    for (int cell = 1; cell <= 16; ++cell) {
        const std::string text = board.text(cell);
        if (text.empty())
            ++blanks;
        else
            seen.insert(QString::fromStdString(text));
    }
    QSet<QString> tiles;
    for (int tile = 1; tile <= 15; ++tile)
        tiles.insert(QString::number(tile));
    return blanks == 1 && seen == tiles;
}

// A board with the blank last can be solved exactly when its tiles, read
// row by row, are an even permutation of 1 to 15.
bool solvable(const Board &board)
{
    if (!board.text(16).empty())
        return false;
    int inversions = 0;
    for (int a = 1; a <= 15; ++a) {
        for (int b = a + 1; b <= 15; ++b)
            inversions += std::stoi(board.text(a)) > std::stoi(board.text(b));
    }
    return inversions % 2 == 0;
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT

private slots:
    void move_data()
    {
        QTest::addColumn<int>("blank");
        QTest::addColumn<int>("clicked");
        for (int blank = 1; blank <= 16; ++blank) {
            for (int clicked = 1; clicked <= 16; ++clicked) {
                const QByteArray name = "blank " + QByteArray::number(blank) + ", click " + QByteArray::number(clicked);
                QTest::newRow(name.constData()) << blank << clicked;
            }
        }
    }

    // Every place of the blank and every clicked cell: the tile moves into
    // the blank exactly when the two cells share a side on the 4x4 board.
    void move()
    {
        QFETCH(int, blank);
        QFETCH(int, clicked);
        Board board = boardWithBlankAt(blank);
        const Board before = board;
        core::move(board, clicked);

        const int rows = std::abs(core::rowOf(blank) - core::rowOf(clicked));
        const int columns = std::abs(core::columnOf(blank) - core::columnOf(clicked));
        if (rows + columns == 1) {
            QCOMPARE(board.text(blank), before.text(clicked));
            QCOMPARE(board.text(clicked), std::string());
            for (int cell = 1; cell <= 16; ++cell) {
                if (cell != blank && cell != clicked)
                    QCOMPARE(board.text(cell), before.text(cell));
            }
        } else {
            QCOMPARE(board.tokens(), before.tokens());
        }
    }

    void moveOnAllBlankBoardChangesNothing()
    {
        Board board;
        for (int cell = 1; cell <= 16; ++cell) {
            core::move(board, cell);
            QCOMPARE(board.tokens(), QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"));
        }
    }

    // However the player clicks, the board keeps each tile once and one blank.
    void clicksKeepTheTiles_data()
    {
        QTest::addColumn<int>("k");
        QTest::newRow("layout 0") << 0;
        QTest::newRow("layout 1") << 1;
        QTest::newRow("layout 2") << 2;
    }
    void clicksKeepTheTiles()
    {
        QFETCH(int, k);
        Board board;
        core::layOut(board, k);
        QRandomGenerator random(20261231u + k);
        for (int click = 0; click < 20000; ++click) {
            core::move(board, random.bounded(1, 17));
            QVERIFY2(holdsEachTileOnceAndOneBlank(board), qPrintable(board.tokens()));
        }
    }

    void layOut_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("board");
        QTest::newRow("k = 0") << 0 << FirstLayout;
        QTest::newRow("k = 1") << 1 << "11 3 5 13 15 10 12 8 1 4 9 14 6 7 2 _";
        QTest::newRow("k = 2") << 2 << "12 4 6 14 2 11 13 9 15 5 10 1 7 8 3 _";
    }

    // Each layout replaces whatever the board held, can be solved, and is
    // not already solved.
    void layOut()
    {
        QFETCH(int, k);
        QFETCH(QString, board);
        for (const QString &before : {QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"),
                                      QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15")}) {
            Board cells(before);
            core::layOut(cells, k);
            QCOMPARE(cells.tokens(), board);
            QVERIFY(holdsEachTileOnceAndOneBlank(cells));
            QVERIFY(solvable(cells));
            QVERIFY(!core::isSolved(cells));
        }
    }

    void layoutOffset_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("k");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("just below 1/3") << 0.3333333 << 0;
        QTest::newRow("1/3") << 1.0 / 3.0 << 1;
        QTest::newRow("just below 2/3") << 0.6666666 << 1;
        QTest::newRow("2/3") << 2.0 / 3.0 << 2;
        QTest::newRow("just below 1") << std::nextafter(1.0, 0.0) << 2;
    }
    void layoutOffset()
    {
        QFETCH(double, r);
        QFETCH(int, k);
        QCOMPARE(core::layoutOffset(r), k);
    }

    void isSolved_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("solved");
        QTest::newRow("solved, cell 16 blank") << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 _" << true;
        QTest::newRow("solved, cell 16 holds 15") << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 15" << true;
        QTest::newRow("solved, cell 16 holds text") << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 x" << true;
        QTest::newRow("14 and 15 swapped") << "1 2 3 4 5 6 7 8 9 10 11 12 13 15 14 _" << false;
        QTest::newRow("1 and 2 swapped") << "2 1 3 4 5 6 7 8 9 10 11 12 13 14 15 _" << false;
        QTest::newRow("blank in 15") << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 _ 15" << false;
        QTest::newRow("leading zero") << "01 2 3 4 5 6 7 8 9 10 11 12 13 14 15 _" << false;
        QTest::newRow("all blank") << "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _" << false;
        QTest::newRow("layout 0") << FirstLayout << false;
    }
    void isSolved()
    {
        QFETCH(QString, board);
        QFETCH(bool, solved);
        QCOMPARE(core::isSolved(Board(board)), solved);
    }
};

QTEST_APPLESS_MAIN(TestBoard)
#include "test_board.moc"
