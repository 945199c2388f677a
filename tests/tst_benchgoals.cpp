/*
 * Tests how verdictOf, valueOf, tableLine and countGoals judge and print report lines from a map
 * of named figures. Each data function fills rows that the slot of the same name reads back with
 * QFETCH. timeLine builds a line whose program side reads the figure "mine" and whose reference
 * side reads "theirs". figuresOf leaves out any figure whose optional is empty, so an empty
 * optional stands for a figure the run did not measure. A measured zero is a different case from a
 * missing figure.
 */
#include "Report.h"

#include <QTest>

// How the bench's report judges its goals from the figures of a run, and shows a figure that was
// not measured.

namespace {

// The dash the expected table cells hold where a figure is absent, both on its own and after the
// "theirs: " prefix.
const QString missing = QStringLiteral("—");

// A line comparing the program's time with a reference's, both in nanoseconds, as the paging
// lines do.
ReportLine timeLine(RatioOf ratio, std::optional<Goal> goal) {
    // The parts are the measure's text, the program cell formatted from "mine", the reference cell
    // formatted from "theirs" behind its prefix, the ratio's direction, and the optional goal.
    // Both figures are in nanoseconds.
    return {{QStringLiteral("A measure")},
            {QStringLiteral("%1"), {{QStringLiteral("mine"), Unit::Nanoseconds}}},
            {QStringLiteral("theirs: %1"), {{QStringLiteral("theirs"), Unit::Nanoseconds}}},
            ratio,
            goal};
}

// An empty optional inserts nothing at all rather than a 0. The verdict rows rely on this to tell
// NotMeasured apart from a division by zero.
Figures figuresOf(std::optional<double> mine, std::optional<double> theirs) {
    Figures figures;
    if (mine)
        figures.insert(QStringLiteral("mine"), *mine);
    if (theirs)
        figures.insert(QStringLiteral("theirs"), *theirs);
    return figures;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the enums and the optional through a
// test row.
Q_DECLARE_METATYPE(RatioOf)
Q_DECLARE_METATYPE(Goal::Judged)
Q_DECLARE_METATYPE(Verdict)
Q_DECLARE_METATYPE(std::optional<double>)

class TestBenchGoals : public QObject {
    Q_OBJECT

private slots:
    void verdict_data() {
        QTest::addColumn<RatioOf>("ratio");
        QTest::addColumn<Goal::Judged>("judged");
        QTest::addColumn<double>("bound");
        QTest::addColumn<std::optional<double>>("mine");
        QTest::addColumn<std::optional<double>>("theirs");
        QTest::addColumn<Verdict>("verdict");
        using enum RatioOf;
        using enum Goal::Judged;
        using enum Verdict;
        const std::optional<double> none;
        // 2e6 / 1e6 = 2, equal to the bound 2.0, gives Met, so RatioAtMost accepts equality. With
        // 3e6 the ratio is 3 and the goal is NotMet.
        QTest::newRow("ratio at the bound") << ProgramToReference << RatioAtMost << 2.0
                                            << std::optional(2e6) << std::optional(1e6) << Met;
        QTest::newRow("ratio above the bound")
            << ProgramToReference << RatioAtMost << 2.0 << std::optional(3e6) << std::optional(1e6)
            << NotMet;
        // ReferenceToProgram divides theirs by mine. 25e6 / 1e6 = 25 ≥ 20 is Met, and 15e6 / 1e6 =
        // 15 gives NotMet.
        QTest::newRow("reference over program, at least")
            << ReferenceToProgram << RatioAtLeast << 20.0 << std::optional(1e6)
            << std::optional(25e6) << Met;
        QTest::newRow("reference over program, short of it")
            << ReferenceToProgram << RatioAtLeast << 20.0 << std::optional(1e6)
            << std::optional(15e6) << NotMet;
        // The bound of a program's own figure is in seconds, whatever unit the figure has.
        QTest::newRow("program's time within") << ProgramToReference << ProgramAtMost << 16e-3
                                               << std::optional(15e6) << std::optional(1e9) << Met;
        // 17e6 ns is 0.017 s, above 0.016, so the goal is NotMet. A tiny reference of 1e3 changes
        // nothing, because only the program's own figure is judged.
        QTest::newRow("program's time beyond")
            << ProgramToReference << ProgramAtMost << 16e-3 << std::optional(17e6)
            << std::optional(1e3) << NotMet;
        // ProgramAtMost needs no reference, so a missing "theirs" still yields Met when 15e6 ns =
        // 0.015 s ≤ 0.016.
        QTest::newRow("program's time, reference not measured")
            << ProgramToReference << ProgramAtMost << 16e-3 << std::optional(15e6) << none << Met;
        QTest::newRow("program not measured") << ProgramToReference << ProgramAtMost << 16e-3
                                              << none << std::optional(1e6) << NotMeasured;
        QTest::newRow("ratio, program not measured") << ProgramToReference << RatioAtMost << 2.0
                                                     << none << std::optional(1e6) << NotMeasured;
        QTest::newRow("ratio, reference not measured") << ProgramToReference << RatioAtMost << 2.0
                                                       << std::optional(1e6) << none << NotMeasured;
        // A zero divisor makes the ratio NotMeasured rather than infinite or failed. For
        // ReferenceToProgram the divisor is the program's figure, as the next row shows.
        QTest::newRow("ratio over a reference of 0")
            << ProgramToReference << RatioAtMost << 2.0 << std::optional(1e6) << std::optional(0.0)
            << NotMeasured;
        QTest::newRow("ratio over a program of 0")
            << ReferenceToProgram << RatioAtLeast << 20.0 << std::optional(0.0)
            << std::optional(1e6) << NotMeasured;
    }

    void verdict() {
        QFETCH(RatioOf, ratio);
        QFETCH(Goal::Judged, judged);
        QFETCH(double, bound);
        QFETCH(std::optional<double>, mine);
        QFETCH(std::optional<double>, theirs);
        QFETCH(Verdict, verdict);
        // The goal's label text plays no part in the verdict. Only its judgement and its bound
        // matter.
        const ReportLine line = timeLine(ratio, Goal{judged, bound, QStringLiteral("goal")});
        QCOMPARE(verdictOf(line, figuresOf(mine, theirs)), verdict);
    }

    void lineWithoutGoalIsNotJudged() {
        const ReportLine line = timeLine(RatioOf::ProgramToReference, {});
        // A line without a goal is NoGoal whatever the figures are, even with an empty map.
        QCOMPARE(verdictOf(line, figuresOf(1e6, 2e6)), Verdict::NoGoal);
        QCOMPARE(verdictOf(line, {}), Verdict::NoGoal);
    }

    // A quantity divided per another figure: time 8e6 ns over 4 rows gives 2e6 ns per row, which
    // is expected as 2e-3, so the value comes out in seconds.
    void valuePerUnitOfAnother_data() {
        QTest::addColumn<Figures>("figures");
        QTest::addColumn<std::optional<double>>("value");
        const auto figures = [](std::initializer_list<std::pair<const char*, double>> pairs) {
            Figures result;
            for (const auto& [name, value] : pairs)
                result.insert(QString::fromLatin1(name), value);
            return result;
        };
        QTest::newRow("per row") << figures({{"time", 8e6}, {"rows", 4}}) << std::optional(2e-3);
        // Zero rows, or either figure absent, gives no value. A time of 0 over 4 rows is a real 0.
        QTest::newRow("no rows") << figures({{"time", 8e6}, {"rows", 0}})
                                 << std::optional<double>();
        QTest::newRow("rows not measured") << figures({{"time", 8e6}}) << std::optional<double>();
        QTest::newRow("time not measured") << figures({{"rows", 4}}) << std::optional<double>();
        QTest::newRow("a time of 0 is measured")
            << figures({{"time", 0}, {"rows", 4}}) << std::optional(0.0);
    }

    void valuePerUnitOfAnother() {
        QFETCH(Figures, figures);
        QFETCH(std::optional<double>, value);
        // The quantity reads "time" in nanoseconds and divides it by the figure "rows".
        const Quantity perRow{QStringLiteral("time"), Unit::Nanoseconds, QStringLiteral("rows")};
        QCOMPARE(valueOf(perRow, figures), value);
    }

    void tableShowsWhatWasNotMeasured_data() {
        QTest::addColumn<std::optional<double>>("mine");
        QTest::addColumn<std::optional<double>>("theirs");
        QTest::addColumn<QStringList>("cells");
        const std::optional<double> none;
        // Cells are expected in the order program, reference, ratio, goal label and met. 1.5e6 /
        // 250e6 = 0.006 is printed "0.01", and 20e6 / 2e6 = 10 is printed "10". Failures are
        // wrapped in double asterisks.
        QTest::newRow("both measured")
            << std::optional(1.5e6) << std::optional(250e6)
            << QStringList{"1.50 ms", "theirs: 250.0 ms", "0.01", "≤ 16 ms", "yes"};
        QTest::newRow("beyond the goal")
            << std::optional(20e6) << std::optional(2e6)
            << QStringList{"20.00 ms", "theirs: 2.00 ms", "10", "≤ 16 ms", "**no**"};
        // With no reference the ratio cell is the dash, but the ProgramAtMost goal is still judged
        // and met.
        QTest::newRow("reference not measured")
            << std::optional(1.5e6) << none
            << QStringList{"1.50 ms", "theirs: " + missing, missing, "≤ 16 ms", "yes"};
        QTest::newRow("program not measured")
            << none << std::optional(2e6)
            << QStringList{missing, "theirs: 2.00 ms", missing, "≤ 16 ms", "**not measured**"};
        QTest::newRow("nothing measured")
            << none << none
            << QStringList{missing, "theirs: " + missing, missing, "≤ 16 ms", "**not measured**"};
    }

    void tableShowsWhatWasNotMeasured() {
        QFETCH(std::optional<double>, mine);
        QFETCH(std::optional<double>, theirs);
        QFETCH(QStringList, cells);
        const ReportLine line =
            timeLine(RatioOf::ProgramToReference,
                     Goal{Goal::Judged::ProgramAtMost, 16e-3, QStringLiteral("≤ 16 ms")});
        const TableLine printed = tableLine(line, figuresOf(mine, theirs));
        QCOMPARE(printed.measure, QStringLiteral("A measure"));
        QCOMPARE((QStringList{printed.program, printed.reference, printed.ratio, printed.goal,
                              printed.met}),
                 cells);
    }

    void cellShowsEachQuantityInItsUnit() {
        // The measure's %1 to %3 are filled from figures in their own units. Count 2098 prints
        // "2,098" with grouping. The absent "pages" prints the dash. Bytes 15099494 prints "14.4
        // MB", which is 15099494 / 1048576. LongSeconds 41.63 prints "41.6 s".
        const ReportLine line{
            {QStringLiteral("%1 families, %2 pages, %3"),
             {{QStringLiteral("families"), Unit::Count},
              {QStringLiteral("pages"), Unit::Count},
              {QStringLiteral("bytes"), Unit::Bytes}}},
            {QStringLiteral("%1"), {{QStringLiteral("seconds"), Unit::LongSeconds}}},
            {QStringLiteral("limit")}};
        Figures figures{{QStringLiteral("families"), 2098},
                        {QStringLiteral("bytes"), 15099494},
                        {QStringLiteral("seconds"), 41.63}};
        const TableLine printed = tableLine(line, figures);
        QCOMPARE(printed.measure, QStringLiteral("2,098 families, — pages, 14.4 MB"));
        QCOMPARE(printed.program, QStringLiteral("41.6 s"));
        QCOMPARE(printed.reference, QStringLiteral("limit"));
        QCOMPARE(printed.ratio, QString());
        QCOMPARE(printed.met, QString());
    }

    // A goal whose figures are missing is one of the goals, and not one of those met.
    void goalsNotMeasuredCountAsNotMet() {
        const Goal atMostTwice{Goal::Judged::RatioAtMost, 2, QStringLiteral("≤ 2")};
        const Goal atLeastTwice{Goal::Judged::RatioAtLeast, 2, QStringLiteral("≥ 2")};
        const QList<ReportLine> lines{
            timeLine(RatioOf::ProgramToReference, atMostTwice),
            timeLine(RatioOf::ReferenceToProgram, atLeastTwice),
            timeLine(RatioOf::ProgramToReference, {}),
            {{QStringLiteral("Other")},
             {QStringLiteral("%1"), {{QStringLiteral("other"), Unit::Seconds}}},
             {QStringLiteral("%1"), {{QStringLiteral("theirs"), Unit::Nanoseconds}}},
             RatioOf::ProgramToReference,
             atMostTwice},
        };
        // With mine 3e6 and theirs 2e6, the first line has a ratio of 1.5 ≤ 2 and is met. The
        // second has 2e6 / 3e6 ≈ 0.67, short of 2. The third has no goal and is not counted. The
        // fourth reads the absent "other" and counts as a goal that was not measured. That gives 3
        // goals, 1 met and 1 not measured.
        const GoalCount count = countGoals(lines, figuresOf(3e6, 2e6));
        QCOMPARE(count.goals, 3);
        QCOMPARE(count.met, 1);
        QCOMPARE(count.notMeasured, 1);
    }
};

// This main runs the tests without a GUI application object. The moc include supplies the
// meta-object code that the Q_OBJECT class in this file needs.
QTEST_GUILESS_MAIN(TestBenchGoals)
#include "tst_benchgoals.moc"
