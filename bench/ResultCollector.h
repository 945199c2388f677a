#pragma once

#include "Report.h"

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

    // The medians over the repetitions of each benchmark that ran without an error, named as in
    // Report.h: of its time per iteration in seconds, and of each of its counters.
    Figures figures() const;

private:
    struct Repetition {
        double seconds;
        std::map<std::string, double> counters;
    };
    QHash<QString, QList<Repetition>> m_runs;
};
