/*
 * Collects every iteration run of every benchmark by name and then reduces them to medians.
 * ReportRuns keeps one Repetition per run, holding its seconds per iteration and its counters.
 * figures() then takes the median of each across the repetitions.
 */
#include "ResultCollector.h"

#include <algorithm>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // An odd count takes the middle value. An even count averages the two middle values, so {1, 2,
    // 3, 4} gives 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate rows such as mean or median, runs with no iterations and runs that skipped
        // with an error are all left out. An errored benchmark therefore has no figure at all.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
            continue;
        Repetition repetition{run.real_accumulated_time / double(run.iterations), {}};
        for (const auto& [name, counter] : run.counters)
            repetition.counters[name] = counter.value;
        std::string name = run.run_name.function_name;
        // The arguments are appended as "name/args", which is how the report names such a
        // benchmark.
        if (!run.run_name.args.empty())
            name += '/' + run.run_name.args;
        m_runs[QString::fromStdString(name)].append(repetition);
    }
}

Figures ResultCollector::figures() const {
    Figures figures;
    for (auto runs = m_runs.cbegin(); runs != m_runs.cend(); ++runs) {
        QList<double> seconds;
        std::map<std::string, QList<double>> counters;
        for (const Repetition& repetition : *runs) {
            seconds.append(repetition.seconds);
            for (const auto& [name, value] : repetition.counters)
                counters[name].append(value);
        }
        // A counter's median is taken over only the repetitions that reported it.
        figures.insert(runs.key(), median(seconds));
        for (const auto& [name, values] : counters)
            figures.insert(runs.key() + u':' + QString::fromStdString(name), median(values));
    }
    return figures;
}
