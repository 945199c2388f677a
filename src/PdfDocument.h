#pragma once

#include "GatheredOutput.h"
#include "PangoHandles.h"

#include <QString>
#include <cairo-pdf.h>
#include <exception>

class OutputFile;

// A PDF drawn with cairo and written into an output file as it goes: each page once it is ended,
// the fonts' subsets and the rest when the document is finished. An error of the output's never
// crosses cairo's C code: it is kept, and thrown again once cairo has let go of the document.
class PdfDocument {
public:
    // A document of pages of the given size, in points.
    PdfDocument(OutputFile& output, double width, double height);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    // Without finish(), nothing more is written: a stopped document stays as far as it got.
    ~PdfDocument();

    void setMetadata(cairo_pdf_metadata_t field, const QString& value);
    cairo_t* cairo() const { return m_cairo.get(); }

    // Ends the page drawn so far; the next drawing goes on a new page. Throws what the output
    // threw.
    void endPage();
    // Ends the last page and writes the rest of the document. Throws what the output threw.
    void finish();

private:
    static cairo_status_t write(void* document, const unsigned char* data, unsigned int length);
    void throwIfFailed();

    GatheredOutput m_output;
    std::exception_ptr m_failure;
    bool m_discarding = false;
    // Declared last: cairo writes the document's end while letting it go, into the members above.
    CairoSurface m_surface;
    Cairo m_cairo;
};
