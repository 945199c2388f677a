#include "HeavyFont.h"
#include "PreparedRows.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The settings a row of the font list is recorded with.
struct Setting {
    TFont font{QStringLiteral("DejaVu Sans"), 30, {}, Qt::black};
    QColor background = Qt::white;
    QString sample = QStringLiteral("Portez ce vieux whisky");
    qreal pixelRatio = 1;
    QSize rowSize{500, 50};
};

// A row as the font list records one: its background covering it, the sample over it. Each row
// of a page shows its own number, so that no two rows record the same.
RowDrawing recorded(const Setting& setting, int row) {
    RowDrawing drawing(setting.rowSize, setting.pixelRatio);
    drawing.fill(QRect(QPoint(0, 0), setting.rowSize), setting.background);
    drawing.text(QPoint(2, 1), setting.sample + QString::number(row), setting.font,
                 setting.font.Color, false, setting.background);
    return drawing;
}

PreparedRows::RecordRow recordedWith(const Setting& setting) {
    return [setting](int row) { return std::optional(recorded(setting, row)); };
}

// A row of nothing but its cover, of a size given in kilobytes of the budget.
RowDrawing coveredRow(int kilobytes, qreal pixelRatio, QRgb colour) {
    // A row 256 pixels wide counts a kilobyte a line.
    const QSize size(256, kilobytes);
    RowDrawing drawing(size, pixelRatio);
    drawing.fill(QRect(QPoint(0, 0), size), QColor::fromRgb(colour));
    return drawing;
}

} // namespace

class TestPreparedRows : public QObject {
    Q_OBJECT
private slots:
    // A setting changed while the worker draws the rows of the next page: the rows are shown in
    // the newer setting at once, and the older pictures that come in afterwards are never shown
    // for them.
    void settingChangedWhilePreparing_data() {
        QTest::addColumn<QString>("setting");
        for (const char* setting : {"text colour", "background colour", "sample", "size", "style",
                                    "screen's pixel ratio"})
            QTest::newRow(setting) << QString::fromLatin1(setting);
    }
    void settingChangedWhilePreparing() {
        QFETCH(QString, setting);
        const Setting older;
        Setting newer = older;
        if (setting == QLatin1String("text colour"))
            newer.font.Color = QColor(200, 0, 40);
        else if (setting == QLatin1String("background colour"))
            newer.background = QColor(250, 240, 120);
        else if (setting == QLatin1String("sample"))
            newer.sample = QStringLiteral("Hamburgefonstiv");
        else if (setting == QLatin1String("size"))
            newer.font.Size = 31;
        else if (setting == QLatin1String("style"))
            newer.font.Style = fsBold;
        else
            newer.pixelRatio = 2;
        PreparedRows rows;
        // Rows 10 to 19 of 40 are shown: 20 to 29 and 0 to 9 go to the worker.
        rows.viewMoved();
        rows.prepareAround(10, 19, 40, recordedWith(older));
        for (int row = 20; row < 30; ++row)
            QVERIFY(rows.picture(recorded(newer, row)));
        QCOMPARE(rows.counts().drawnWhenShown, 10);
        rows.waitForPrepared();
        QCOMPARE(rows.counts().drawnOnWorker, 20);
        for (int row = 20; row < 30; ++row) {
            const RowDrawing drawing = recorded(newer, row);
            const std::optional<QImage> shown = rows.picture(drawing);
            QVERIFY(shown);
            QCOMPARE(*shown, drawing.render());
        }
        QCOMPARE(rows.counts().drawnWhenShown, 10);
    }

    // The pictures are kept up to the budget, least recently shown given up first; a row counts
    // at its size in the list, so that as many rows are kept whatever the screen's pixel ratio.
    void budgetGivesUpTheLeastRecentlyShown_data() {
        QTest::addColumn<qreal>("pixelRatio");
        for (const qreal ratio : {1.0, 1.5, 2.0})
            QTest::newRow(qPrintable(QString::number(ratio))) << ratio;
    }
    void budgetGivesUpTheLeastRecentlyShown() {
        QFETCH(qreal, pixelRatio);
        constexpr int rowKilobytes = 1024;
        const int fitting = PreparedRows::budgetKilobytes / rowKilobytes;
        const auto row = [&](int index) { return coveredRow(rowKilobytes, pixelRatio, index); };
        PreparedRows rows;
        const auto drawnFor = [&](int index) {
            const int before = rows.counts().drawnWhenShown;
            rows.picture(row(index));
            return rows.counts().drawnWhenShown - before;
        };
        for (int index = 0; index < fitting; ++index)
            QCOMPARE(drawnFor(index), 1);
        for (int index = 0; index < fitting; ++index)
            QCOMPARE(drawnFor(index), 0);
        QCOMPARE(drawnFor(fitting), 1); // gives up row 0, the least recently shown
        QCOMPARE(drawnFor(1), 0);
        QCOMPARE(drawnFor(0), 1);
    }

    // A row as large as the largest share of the budget is drawn once, on the worker, and kept; a
    // larger one is painted straight onto the list: the worker never draws it.
    void largestRow_data() {
        QTest::addColumn<int>("kilobytes");
        QTest::addColumn<qreal>("pixelRatio");
        QTest::addColumn<bool>("kept");
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("largest share, ratio %g", ratio)
                << PreparedRows::largestPictureKilobytes << ratio << true;
            QTest::addRow("larger, ratio %g", ratio)
                << PreparedRows::largestPictureKilobytes + 1 << ratio << false;
        }
    }
    void largestRow() {
        QFETCH(int, kilobytes);
        QFETCH(qreal, pixelRatio);
        QFETCH(bool, kept);
        const RowDrawing large = coveredRow(kilobytes, pixelRatio, qRgb(0, 140, 0));
        QCOMPARE(PreparedRows::showsPicture(large), kept);
        PreparedRows rows;
        rows.viewMoved();
        rows.prepareAround(0, 0, 2, [&](int) { return std::optional(large); });
        rows.waitForPrepared();
        QCOMPARE(rows.counts().drawnOnWorker, kept ? 1 : 0);
        if (kept) {
            QVERIFY(rows.picture(large));
            QCOMPARE(rows.counts().drawnWhenShown, 0);
        }
    }

    // The rows a view's height around the view are recorded once after a move, however many
    // paints follow, nearest first and those below before those above.
    void preparesOncePerMove() {
        PreparedRows rows;
        QList<int> recordings;
        const auto record = [&](int row) {
            recordings.append(row);
            return std::optional(recorded(Setting(), row));
        };
        rows.prepareAround(10, 19, 40, record);
        QVERIFY(recordings.isEmpty()); // a list only looked at
        rows.viewMoved();
        rows.prepareAround(10, 19, 40, record);
        QCOMPARE(recordings.size(), 20);
        QCOMPARE(recordings.mid(0, 6), QList<int>({20, 9, 21, 8, 22, 7}));
        QCOMPARE(recordings.mid(18), QList<int>({29, 0}));
        rows.prepareAround(10, 19, 40, record);
        QCOMPARE(recordings.size(), 20);
        // Next to the last row only the rows above are there to prepare; a row that cannot be
        // recorded is left to be painted when shown.
        rows.viewMoved();
        recordings.clear();
        rows.prepareAround(35, 39, 40, [&](int row) {
            recordings.append(row);
            return row == 33 ? std::nullopt : std::optional(recorded(Setting(), row));
        });
        QCOMPARE(recordings, QList<int>({34, 33, 32, 31, 30}));
        rows.waitForPrepared();
        QCOMPARE(rows.counts().drawnOnWorker, 20 + 4);
    }

    // A font found slow to draw (one whose every glyph is an outline of slowFontCorners corners,
    // at 70 points) is drawn on the worker only: once found, a row in it has no picture until the
    // worker has drawn it, and is drawn once; rows in other fonts are drawn at once.
    void slowFontIsLeftToTheWorker() {
        const HeavyFont heavy(QStringLiteral("Glyphora Heavy"), slowFontCorners);
        QVERIFY(heavy.added());
        Setting slow;
        slow.font = {QStringLiteral("Glyphora Heavy"), 70, {}, Qt::black};
        slow.sample = QStringLiteral("Portez ce vieux");
        slow.rowSize = {1200, 120};
        PreparedRows rows;
        QSignalSpy ready(&rows, &PreparedRows::awaitedPictureReady);
        QVERIFY(rows.picture(recorded(slow, 0))); // found slow
        QVERIFY(rows.picture(recorded(Setting(), 0)));
        QCOMPARE(rows.counts().drawnWhenShown, 2);

        const RowDrawing next = recorded(slow, 1);
        QVERIFY(!rows.picture(next));
        QVERIFY(!rows.picture(next));
        QVERIFY(rows.picture(recorded(Setting(), 1)));
        QCOMPARE(rows.counts().drawnWhenShown, 3);
        rows.waitForPrepared();
        QCOMPARE(ready.count(), 1);
        QCOMPARE(rows.counts().drawnOnWorker, 1);
        const std::optional<QImage> shown = rows.picture(next);
        QVERIFY(shown);
        QCOMPARE(*shown, next.render());
        QCOMPARE(rows.counts().drawnWhenShown, 3);
    }
};

QTEST_MAIN(TestPreparedRows)
#include "tst_preparedrows.moc"
