#pragma once

#include <QSaveFile>
#include <QString>

// Where a file the program writes goes: a sheet, a collection file. A regular file (or a link to
// one) is written under a temporary name in its folder and takes its own name only once complete,
// so that an existing file is replaced whole or not at all.
class OutputFile {
public:
    // Whether opening may wait for a reader (a pipe nobody reads yet): the command line may, a
    // window never does.
    enum class Waiting { mayWait, never };

    // Opens path for writing; throws EFCreateError when it cannot.
    OutputFile(const QString& path, Waiting waiting);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a commit, a regular file's temporary is removed and the old file stays.
    ~OutputFile();

    // Throws EFCreateError when the bytes cannot all be written.
    void write(const char* data, qsizetype size);
    // Puts the written file in place; throws EFCreateError when it cannot.
    void commit();

private:
    QString m_path;
    QSaveFile m_file;
};
