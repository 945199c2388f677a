#pragma once

#include <QByteArray>

class OutputFile;

// Bytes for an output file, handed over in pieces of 64 KiB: cairo and qpdf give a few bytes at
// a time, and the output writes each piece it is given at once, a system call each.
class GatheredOutput {
public:
    explicit GatheredOutput(OutputFile& output) : m_output(output) {}

    // Throws what the output threw.
    void write(const char* data, qsizetype size);
    // Hands over the bytes gathered so far. Throws what the output threw.
    void flush();

private:
    OutputFile& m_output;
    QByteArray m_pending;
};
