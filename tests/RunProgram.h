#pragma once

// Running another program from a test: the program itself, the command-line tools that check
// what it wrote (fontconfig's, poppler's), and fontTools' scripts.

#include <QByteArray>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a program to its end, two minutes at the most, in `environment` and `folder` when given:
// its exit code, or -1 when it did not end by itself; what it wrote, where asked.
inline int run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
               QByteArray* errors = nullptr, const QProcessEnvironment& environment = {},
               const QString& folder = {}) {
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        // Said, so that a failing check shows whether it hung or crashed, and what it wrote.
        qWarning("%s %s: %s; its standard error: %s", qPrintable(program),
                 qPrintable(arguments.join(u' ')),
                 process.state() == QProcess::NotRunning ? "crashed" : "still running after 2 min",
                 process.readAllStandardError().constData());
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitCode();
}

// What a Python script prints, as one JSON object, of a face of a font file (fontTools' reading,
// for a test to compare with the program's); the test stops when the script fails.
inline QJsonObject pythonReadingOf(const QString& script, const QString& file, int index) {
    QByteArray output;
    if (run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), script, file, QString::number(index)}, &output) != 0)
        qFatal("python3-fonttools could not read %s", qPrintable(file));
    return QJsonDocument::fromJson(output).object();
}

// The environment of a user with no display: no window system named, and a runtime folder of its
// own (Qt warns on standard error when a session has none).
inline QProcessEnvironment withoutDisplay(const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return environment;
}
