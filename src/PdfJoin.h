#pragma once

#include <QStringList>

class OutputFile;

// Writes the pages of PDF files, in order, as one document into an output file, with the first
// file's document information (title, creator, dates). The fonts and every other resource of each
// page go with it. Throws what the output threw, or Exception when a file cannot be read as a PDF.
void joinPdfFiles(const QStringList& files, OutputFile& output);
