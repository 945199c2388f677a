/*
 * Collects benchmark runs and answers per-benchmark medians on demand. seconds and counter each
 * look up one benchmark's repetitions. printTable writes finished TableLines as a Markdown table,
 * and printGoalsMet counts from those lines' text alone.
 */
#include "ResultTable.h"

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

// Only iteration runs without an error are kept, each stored as seconds per iteration plus its
// counters under "function/args".
void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
            continue;
        Repetition repetition{run.real_accumulated_time / double(run.iterations), {}};
        for (const auto& [name, counter] : run.counters)
            repetition.counters[name] = counter.value;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += '/' + run.run_name.args;
        m_runs[QString::fromStdString(name)].append(repetition);
    }
}

std::optional<double> ResultCollector::seconds(const QString& benchmark) const {
    const auto runs = m_runs.constFind(benchmark);
    // A benchmark that never ran, or whose every run was dropped, gives no value.
    if (runs == m_runs.constEnd() || runs->isEmpty())
        return {};
    QList<double> values;
    for (const Repetition& repetition : *runs)
        values.append(repetition.seconds);
    return median(values);
}

std::optional<double> ResultCollector::counter(const QString& benchmark,
                                               const std::string& name) const {
    const auto runs = m_runs.constFind(benchmark);
    if (runs == m_runs.constEnd() || runs->isEmpty())
        return {};
    QList<double> values;
    for (const Repetition& repetition : *runs) {
        const auto value = repetition.counters.find(name);
        // Repetitions that lack the counter are skipped rather than counted as 0. If three
        // repetitions report 4, 6 and nothing, the median is 5.
        if (value != repetition.counters.end())
            values.append(value->second);
    }
    // The benchmark ran but never reported this counter.
    if (values.isEmpty())
        return {};
    return median(values);
}

void printTable(const QList<TableLine>& lines) {
    std::printf("| Measure | Glyphora | Reference | Ratio | Goal | Met |\n");
    std::printf("|---|---:|---:|---:|---|---|\n");
    for (const TableLine& line : lines)
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(line.measure),
                    qPrintable(line.program), qPrintable(line.reference), qPrintable(line.ratio),
                    qPrintable(line.goal), qPrintable(line.met));
    std::fflush(stdout);
}

void printGoalsMet(const QList<TableLine>& lines) {
    int goals = 0;
    int met = 0;
    for (const TableLine& line : lines)
        if (!line.goal.isEmpty()) {
            ++goals;
            // Only the exact text "yes" counts as met. Any other Met text, including an empty one,
            // does not.
            met += line.met == QLatin1String("yes");
        }
    std::printf("\nGoals met: %d of %d.\n", met, goals);
    std::fflush(stdout);
}
