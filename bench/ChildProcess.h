#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a finished child process left: its standard output and what it cost.
struct ChildRun {
    bool succeeded = false;
    QByteArray output;
    // User plus system CPU time of the whole process, in seconds.
    double cpuSeconds = 0;
    // The process's largest resident set, in bytes.
    qint64 peakResidentBytes = 0;
};

// Runs a program to its end in a working folder with extra environment variables, the way the
// benchmarks start every program they measure. Its standard error goes to ours.
ChildRun runChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extraEnvironment = {},
                  const QString& workingFolder = {});
