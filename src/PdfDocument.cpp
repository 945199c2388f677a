/*
 * Wraps a cairo PDF surface whose stream callback passes each chunk to the output. An exception
 * from the output is kept and turned into a cairo write error. throwIfFailed rethrows it after
 * freeing cairo's objects.
 */
#include "PdfDocument.h"

#include "Exceptions.h"

// Cairo gets this object as the callback's closure.
PdfDocument::PdfDocument(OutputFile& output, double width, double height)
    : m_output(output),
      m_surface(cairo_pdf_surface_create_for_stream(&PdfDocument::write, this, width, height)),
      m_cairo(cairo_create(m_surface.get())) {
    throwIfFailed();
}

PdfDocument::~PdfDocument() {
    // Set before the members are destroyed, so the bytes cairo writes while letting go of the
    // surface are dropped.
    m_discarding = true;
}

void PdfDocument::setMetadata(cairo_pdf_metadata_t field, const QString& value) {
    cairo_pdf_surface_set_metadata(m_surface.get(), field, value.toUtf8().constData());
}

void PdfDocument::endPage() {
    cairo_show_page(m_cairo.get());
    throwIfFailed();
    m_output.flush();
}

void PdfDocument::finish() {
    cairo_surface_finish(m_surface.get());
    throwIfFailed();
    m_output.flush();
}

cairo_status_t PdfDocument::write(void* document, const unsigned char* data, unsigned int length) {
    PdfDocument& self = *static_cast<PdfDocument*>(document);
    if (self.m_discarding)
        return CAIRO_STATUS_SUCCESS;
    try {
        self.m_output.write(reinterpret_cast<const char*>(data), qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        // No exception is let through cairo's C frames; the kept one outranks cairo's status.
        self.m_failure = std::current_exception();
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

void PdfDocument::throwIfFailed() {
    cairo_status_t status = cairo_status(m_cairo.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(m_surface.get());
    if (status == CAIRO_STATUS_SUCCESS && !m_failure)
        return;
    // Whatever cairo writes while being released is dropped, and the document is released before
    // throwing.
    m_discarding = true;
    m_cairo.reset();
    m_surface.reset();
    if (m_failure)
        std::rethrow_exception(m_failure);
    throw Exception(QStringLiteral("Le PDF n'a pu être écrit : %1")
                        .arg(QString::fromUtf8(cairo_status_to_string(status))));
}
