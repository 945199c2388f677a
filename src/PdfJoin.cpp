#include "PdfJoin.h"

#include "Exceptions.h"
#include "GatheredOutput.h"

#include <QFile>
#include <memory>
#include <qpdf/Pl_Function.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

std::unique_ptr<QPDF> readPdf(const QString& file) {
    auto pdf = std::make_unique<QPDF>();
    pdf->processFile(QFile::encodeName(file).constData());
    return pdf;
}

void writeJoined(const QStringList& files, OutputFile& output) {
    const std::unique_ptr<QPDF> joined = readPdf(files.first());
    QPDFPageDocumentHelper pages(*joined);
    // Copied pages read their streams from their own file, which stays, until the joined one is
    // written; the part's objects, read and copied, are let go of at once (tens of megabytes for
    // the fonts' widths of a thousand families).
    for (qsizetype i = 1; i < files.size(); ++i) {
        const std::unique_ptr<QPDF> part = readPdf(files[i]);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*part).getAllPages())
            pages.addPage(page, false);
    }
    GatheredOutput gathered(output);
    Pl_Function written("joined sheet", nullptr, [&](const unsigned char* data, size_t size) {
        gathered.write(reinterpret_cast<const char*>(data), qsizetype(size));
    });
    QPDFWriter writer(*joined);
    writer.setOutputPipeline(&written);
    writer.write();
    gathered.flush();
}

} // namespace

void joinPdfFiles(const QStringList& files, OutputFile& output) {
    try {
        writeJoined(files, output);
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("Le PDF n'a pu être écrit : %1")
                            .arg(QString::fromLocal8Bit(error.what())));
    }
}
