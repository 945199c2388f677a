/*
 * Tests the gauge's clamping and percentage arithmetic on a bare TGauge, then how filling the main
 * form's list drives the gauge. Each row the list measures moves the gauge, so the helpers wrap
 * the list's per-row measure callback to record the percentage after every row, and count paint
 * events that reach the gauge. Tests that use the form create an AppFixture first and then reach
 * the form through Formprincipal. Expected maxima, progress values and percentages are fixed per
 * row count in data tables.
 */
#include "AppFixture.h"
#include "Gauge.h"

#include <QTest>

namespace {

// Gives count distinct row labels, numbered from 0; a count of zero gives an empty list.
QStringList familyNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("Family %1").arg(i));
    return names;
}

// Records the percentage the gauge shows after each row is measured.
QList<int> percentagesDuringFill(TFormprincipal& form, const QStringList& names) {
    QList<int> seen;
    // The existing callback is kept so each row is still measured the usual way inside the
    // wrapper, and so it can be put back before returning; the wrapper captures seen and form by
    // reference and must not outlive this call.
    auto measure = form.ListBox1->OnMeasureItem;
    form.ListBox1->OnMeasureItem = [&](int index, int& height) {
        measure(index, height);
        seen.append(form.ProgressBar1->PercentDone());
    };
    form.ListBox1->Items()->Assign(names);
    form.ListBox1->OnMeasureItem = measure;
    return seen;
}

// Returning false lets every event go on to its target, so the gauge still paints while the paints
// are counted.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestGauge : public QObject {
    Q_OBJECT
private slots:
    void clamping_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("percent");
        QTest::newRow("inside") << 100 << 42 << 42 << 42;
        QTest::newRow("below the minimum") << 100 << -5 << 0 << 0;
        QTest::newRow("above the maximum") << 100 << 250 << 100 << 100;
        // The percentage is truncated, not rounded: 2 of 299 is 0.67 % and reads 0, and 298 of 299
        // is 99.67 % and reads 99.
        QTest::newRow("percentage rounded towards zero") << 299 << 2 << 2 << 0;
        QTest::newRow("just below the top") << 299 << 298 << 298 << 99;
    }
    void clamping() {
        QFETCH(int, maximum);
        QFETCH(int, written);
        TGauge gauge;
        gauge.setMaxValue(maximum);
        gauge.setProgress(written);
        QTEST(gauge.Progress(), "progress");
        QTEST(gauge.PercentDone(), "percent");
        // The value the widget shows is the percentage, not the raw progress.
        QCOMPARE(gauge.value(), gauge.PercentDone());
    }

    // Lowering the maximum below the current progress pulls the progress down with it: 80 becomes
    // 50, which is 100 % of the new maximum.
    void lowerMaximumLowersProgress() {
        TGauge gauge;
        gauge.setProgress(80);
        gauge.setMaxValue(50);
        QCOMPARE(gauge.Progress(), 50);
        QCOMPARE(gauge.PercentDone(), 100);
    }

    // Up to 101 rows the maximum stays 100 and the progress ends at rows - 1; past that the
    // maximum becomes rows - 1 and the progress rows - 2, e.g. 150 rows leave 149 and 148.
    void fillLeavesGauge_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("progress");
        QTest::newRow("one row") << 1 << 100 << 0;
        QTest::newRow("seven rows") << 7 << 100 << 6;
        QTest::newRow("101 rows") << 101 << 100 << 100;
        QTest::newRow("102 rows") << 102 << 101 << 100;
        QTest::newRow("150 rows") << 150 << 149 << 148;
    }
    void fillLeavesGauge() {
        QFETCH(int, rows);
        AppFixture app;
        Formprincipal->ListBox1->Items()->Assign(familyNames(rows));
        QTEST(Formprincipal->ProgressBar1->MaxValue(), "maximum");
        QTEST(Formprincipal->ProgressBar1->Progress(), "progress");
    }

    // On a first fill of 150 rows the gauge hits 100 % at row index 100, then falls back as the
    // maximum grows; a second fill of the same rows must climb steadily from 0 to 100.
    void secondFillRunsFromZeroToHundred() {
        AppFixture app;
        const QStringList names = familyNames(150);
        const QList<int> first = percentagesDuringFill(*Formprincipal, names);
        QCOMPARE(first.size(), 150);
        QCOMPARE(first.at(100), 100);
        // Past row 100 the progress stays one or two below the maximum, e.g. 100 of 101 and 148 of
        // 149, which both truncate to 99.
        for (int i = 101; i < 150; ++i)
            QCOMPARE(first.at(i), 99);

        const QList<int> second = percentagesDuringFill(*Formprincipal, names);
        QCOMPARE(second.first(), 0);
        QCOMPARE(second.last(), 100);
        QVERIFY(std::is_sorted(second.begin(), second.end()));
    }

    // After Visualiser runs, the gauge is back at 0 and the fixture's boxes list is still empty.
    void visualiserResetsGaugeAfterFill() {
        AppFixture app;
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 0);
        QVERIFY(app.boxes.isEmpty());
    }

    // A 300-row fill comes first; with the selection button down, an empty assignment must measure
    // nothing.
    void smallSelectionAfterLargeFillStaysLow() {
        AppFixture app;
        Formprincipal->ListBox1->Items()->Assign(familyNames(300));
        for (const QString& name : familyNames(5))
            FormListe->ListBox1->Items()->Add(name);
        Formprincipal->SpeedButtonSelection->setDown(true);
        const QList<int> seen = percentagesDuringFill(*Formprincipal, {});
        QVERIFY(seen.isEmpty());
        const QList<int> five =
            percentagesDuringFill(*Formprincipal, FormListe->ListBox1->Items()->toStringList());
        // Percentages of at most 1 over five rows mean the rows are not measured against a maximum
        // near five.
        QCOMPARE(five.size(), 5);
        for (int percent : five)
            QVERIFY(percent <= 1);
    }

    // The list is filled synchronously with no event loop run, yet the gauge must repaint during
    // the fill.
    void repaintsDuringFillWithoutEventLoop() {
        AppFixture app;
        Formprincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(Formprincipal));
        PaintCounter counter;
        Formprincipal->ProgressBar1->installEventFilter(&counter);
        Formprincipal->ListBox1->Items()->Assign(familyNames(150));
        QVERIFY(counter.paints > 0);

        counter.paints = 0;
        // Writing the progress it already has must not cause a repaint.
        Formprincipal->ProgressBar1->setProgress(Formprincipal->ProgressBar1->Progress());
        QCOMPARE(counter.paints, 0);
    }
};

QTEST_MAIN(TestGauge)
#include "tst_gauge.moc"
