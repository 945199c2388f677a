/*
 * Turns the run's figures into the printed report. valueOf reads a named figure, converts it to
 * seconds when it is in nanoseconds, and can divide it by another figure. Each cell's text gets
 * its formatted quantities. A line's ratio and verdict come from the first quantity of its program
 * and reference cells. printReport prints one Markdown table row per line, then the count of goals
 * met.
 */
#include "Report.h"

#include <QLocale>
#include <cstdio>

namespace {

// What a figure that was not measured shows as, wherever it would stand.
const QString missing = QStringLiteral("—");

QString milliseconds(double seconds) {
    // Two decimals below a tenth of a second, one above: 0.0123 s gives "12.30 ms", and 0.25 s
    // gives "250.0 ms".
    return QString::number(seconds * 1e3, 'f', seconds < 0.1 ? 2 : 1) + QStringLiteral(" ms");
}

QString shown(double value, Unit unit) {
    switch (unit) {
    case Unit::Seconds:
    // Nanosecond figures reach here already in seconds, because valueOf divides them by 1e9.
    case Unit::Nanoseconds:
        return milliseconds(value);
    case Unit::LongSeconds:
        return QString::number(value, 'f', 1) + QStringLiteral(" s");
    case Unit::Bytes:
        return QString::number(value / 1048576, 'f', 1) + QStringLiteral(" MB");
    case Unit::Count:
        // The English locale groups thousands, so 20000 shows as "20,000".
        return QLocale(QLocale::English).toString(qint64(value));
    }
    return missing;
}

QString textOf(const Cell& cell, const Figures& figures) {
    QString text = cell.text;
    for (const Quantity& quantity : cell.quantities) {
        const std::optional<double> value = valueOf(quantity, figures);
        // Each arg() fills the lowest-numbered placeholder still left, so the quantities land on
        // %1, %2 and so on in list order. An unmeasured quantity still uses up its placeholder, as
        // the dash.
        text = text.arg(value ? shown(*value, quantity.unit) : missing);
    }
    return text;
}

std::optional<double> firstValue(const Cell& cell, const Figures& figures) {
    if (cell.quantities.isEmpty())
        return {};
    // A cell with no quantities gives no value, so any ratio or goal that needs it becomes
    // unmeasured.
    return valueOf(cell.quantities.first(), figures);
}

std::optional<double> ratioOf(const ReportLine& line, const Figures& figures) {
    const std::optional<double> program = firstValue(line.program, figures);
    const std::optional<double> reference = firstValue(line.reference, figures);
    if (line.ratio == RatioOf::None || !program || !reference)
        return {};
    // The direction decides which cell divides which. With ReferenceToProgram, a program at 0.2 s
    // and a reference at 1.0 s give 5.
    const double numerator = line.ratio == RatioOf::ProgramToReference ? *program : *reference;
    const double denominator = line.ratio == RatioOf::ProgramToReference ? *reference : *program;
    // A zero divisor gives no ratio rather than infinity, and the table shows the dash for it.
    if (denominator == 0)
        return {};
    return numerator / denominator;
}

QString shownRatio(double value) {
    // Ratios under 10 keep two decimals (2.345 gives "2.35"). Larger ratios are rounded to whole
    // numbers (123.4 gives "123").
    return QString::number(value, 'f', value < 10 ? 2 : 0);
}

QString metText(Verdict verdict) {
    switch (verdict) {
    case Verdict::NoGoal:
        return {};
    case Verdict::Met:
        return QStringLiteral("yes");
    case Verdict::NotMet:
        return QStringLiteral("**no**");
    case Verdict::NotMeasured:
        return QStringLiteral("**not measured**");
    }
    return {};
}

} // namespace

std::optional<double> valueOf(const Quantity& quantity, const Figures& figures) {
    const auto figure = figures.constFind(quantity.figure);
    if (figure == figures.constEnd())
        return {};
    double value = *figure;
    // Converted before any division, so a per-row time is in seconds per row.
    if (quantity.unit == Unit::Nanoseconds)
        value /= 1e9;
    if (quantity.per.isEmpty())
        return value;
    const auto per = figures.constFind(quantity.per);
    // A missing divisor, or one that is 0, makes the whole quantity unmeasured rather than wrong.
    if (per == figures.constEnd() || *per == 0)
        return {};
    return value / *per;
}

Verdict verdictOf(const ReportLine& line, const Figures& figures) {
    if (!line.goal)
        return Verdict::NoGoal;
    // Both ratio goals are judged on the ratio. Only ProgramAtMost looks at the program figure
    // itself, compared in seconds, bytes or a count.
    const bool onRatio = line.goal->judged != Goal::Judged::ProgramAtMost;
    const std::optional<double> value =
        onRatio ? ratioOf(line, figures) : firstValue(line.program, figures);
    if (!value)
        return Verdict::NotMeasured;
    // RatioAtLeast needs the value to reach the bound. RatioAtMost and ProgramAtMost need it to
    // stay at or below the bound, and equality meets either.
    const bool met = line.goal->judged == Goal::Judged::RatioAtLeast ? *value >= line.goal->bound
                                                                     : *value <= line.goal->bound;
    return met ? Verdict::Met : Verdict::NotMet;
}

TableLine tableLine(const ReportLine& line, const Figures& figures) {
    const std::optional<double> ratio = ratioOf(line, figures);
    return {textOf(line.measure, figures),
            textOf(line.program, figures),
            textOf(line.reference, figures),
            line.ratio == RatioOf::None ? QString()
            : ratio                     ? shownRatio(*ratio)
                                        : missing,
            line.goal ? line.goal->text : QString(),
            metText(verdictOf(line, figures))};
}

GoalCount countGoals(const QList<ReportLine>& lines, const Figures& figures) {
    GoalCount count;
    for (const ReportLine& line : lines) {
        const Verdict verdict = verdictOf(line, figures);
        // Each bool adds 0 or 1. A NotMeasured line counts as a goal but not as met.
        count.goals += verdict != Verdict::NoGoal;
        count.met += verdict == Verdict::Met;
        count.notMeasured += verdict == Verdict::NotMeasured;
    }
    return count;
}

void printReport(const QList<ReportLine>& lines, const Figures& figures) {
    std::printf("| Measure | Glyphora | Reference | Ratio | Goal | Met |\n");
    std::printf("|---|---:|---:|---:|---|---|\n");
    for (const ReportLine& line : lines) {
        const TableLine printed = tableLine(line, figures);
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(printed.measure),
                    qPrintable(printed.program), qPrintable(printed.reference),
                    qPrintable(printed.ratio), qPrintable(printed.goal), qPrintable(printed.met));
    }
    const GoalCount count = countGoals(lines, figures);
    // The unmeasured count is added only when it is not zero.
    std::printf("\nGoals met: %d of %d", count.met, count.goals);
    if (count.notMeasured > 0)
        std::printf(" (%d not measured)", count.notMeasured);
    std::printf(".\n");
    std::fflush(stdout);
}
