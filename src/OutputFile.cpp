#include "OutputFile.h"

#include "Exceptions.h"

OutputFile::OutputFile(const QString& path, Waiting) : m_path(path), m_file(path) {
    // Unbuffered, so that a failed write (a full disk) shows in what write() returns: Qt's commit
    // misses one at the buffer's flush and would put the cut file in place of the old one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(m_path);
}

OutputFile::~OutputFile() = default;

void OutputFile::write(const char* data, qsizetype size) {
    if (m_file.write(data, size) != size)
        throw EFCreateError(m_path);
}

void OutputFile::commit() {
    if (!m_file.commit())
        throw EFCreateError(m_path);
}
