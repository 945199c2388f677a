#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Every figure of a run by name: "<benchmark>" is a benchmark's median time per iteration in
// seconds, "<benchmark>:<counter>" the median of one of its counters; figures measured outside the
// benchmarks have names of their own. A figure that was not measured is absent, never 0.
using Figures = QHash<QString, double>;

// What a figure is, which says how it is shown.
enum class Unit {
    Seconds,     // shown in milliseconds
    Nanoseconds, // shown in milliseconds
    LongSeconds, // shown in seconds
    Bytes,       // shown in megabytes
    Count,
};

// A figure as a line shows it, or its share per unit of another figure (a time per row).
struct Quantity {
    QString figure;
    Unit unit;
    QString per = {};
};

// A cell of the table: its text, whose %1, %2... are its quantities in order.
struct Cell {
    QString text;
    QList<Quantity> quantities = {};
};

// Which way a line's ratio goes, between the first quantities of its program and reference cells.
enum class RatioOf { None, ProgramToReference, ReferenceToProgram };

struct Goal {
    enum class Judged { RatioAtMost, RatioAtLeast, ProgramAtMost };
    Judged judged;
    // For ProgramAtMost, in the program figure's own kind: seconds for any time, bytes, a count.
    double bound;
    QString text;
};

// A line of the report: what is measured, the program's figure, the reference's, their ratio and
// the goal set on the ratio or on the program's figure, if any.
struct ReportLine {
    Cell measure;
    Cell program;
    Cell reference;
    RatioOf ratio = RatioOf::None;
    std::optional<Goal> goal = {};
};

// What a quantity comes to: seconds for any time, bytes, a count. Empty when a figure it needs was
// not measured, or when what it is shared by is 0.
std::optional<double> valueOf(const Quantity& quantity, const Figures& figures);

enum class Verdict { NoGoal, Met, NotMet, NotMeasured };
Verdict verdictOf(const ReportLine& line, const Figures& figures);

// A line of the table as printed.
struct TableLine {
    QString measure;
    QString program;
    QString reference;
    QString ratio;
    QString goal;
    QString met;
};
TableLine tableLine(const ReportLine& line, const Figures& figures);

struct GoalCount {
    int goals = 0;
    int met = 0;
    // Goals that a figure was missing for, counted among those not met.
    int notMeasured = 0;
};
GoalCount countGoals(const QList<ReportLine>& lines, const Figures& figures);

// The table of every line, then how many of its goals are met.
void printReport(const QList<ReportLine>& lines, const Figures& figures);
