#pragma once

#include <QSaveFile>
#include <QString>

#include <optional>

// Where a file the program writes goes: a sheet, a collection file.
// - A regular file (or a link to one) is written under a temporary name in its folder and takes
//   its own name only once complete, so that an existing file is replaced whole or not at all.
// - An existing pipe or character device (/dev/stdout, a printer's pipe) is written into
//   directly: it stays what it is, and what was written cannot be taken back.
// - Any other existing target (a folder, a socket, a block device) is refused and left as it was.
class OutputFile {
public:
    // Whether opening may wait for a reader (a pipe nobody reads yet): the command line may, a
    // window never does.
    enum class Waiting { mayWait, never };

    // Opens path for writing; throws EFCreateError when it cannot.
    OutputFile(const QString& path, Waiting waiting);
    // Standard output, whatever it is, written into directly.
    struct StandardOutput {};
    explicit OutputFile(StandardOutput);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a commit, a regular file's temporary is removed and the old file stays.
    ~OutputFile();

    // Throws EFCreateError when the bytes cannot all be written.
    void write(const char* data, qsizetype size);
    // Puts the written file in place, or closes the pipe or device; throws EFCreateError when it
    // cannot.
    void commit();

private:
    void openDirectly(Waiting waiting);
    [[noreturn]] void fail(const QString& reason) const;
    [[noreturn]] void failInSaveFile() const;

    QString m_path;
    // A regular file's replacement, or else the descriptor written into.
    std::optional<QSaveFile> m_file;
    int m_descriptor = -1;
};
