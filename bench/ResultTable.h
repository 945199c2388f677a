#pragma once

#include <benchmark/benchmark.h>

#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <string>

// Collects every repetition of every benchmark of the run, for the one table printed at the end.
class ResultCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median over the repetitions of a benchmark: of its time per iteration in seconds, or of
    // one of its counters. Empty when the benchmark did not run.
    std::optional<double> seconds(const QString& benchmark) const;
    std::optional<double> counter(const QString& benchmark, const std::string& name) const;

private:
    struct Repetition {
        double seconds;
        std::map<std::string, double> counters;
    };
    QHash<QString, QList<Repetition>> m_runs;
};

// A line of the table: what is measured, the program's figure, the reference's figure and the
// goal on their ratio.
struct TableLine {
    QString measure;
    QString program;
    QString reference;
    QString ratio;
    QString goal;
    QString met;
};

void printTable(const QList<TableLine>& lines);
// The closing line: how many of the lines that set a goal meet it.
void printGoalsMet(const QList<TableLine>& lines);
