#pragma once

#include <QList>
#include <algorithm>
#include <optional>

// The value below which a share of the values lie (0.5: the median); none when nothing was timed.
inline std::optional<double> percentile(QList<qint64> values, double share) {
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return double(values[qMin(values.size() - 1, qsizetype(share * double(values.size())))]);
}
