/*
 * Gathers small writes in memory and passes them to the output file in one call once 64 KiB are
 * pending, or when flushed.
 */
#include "GatheredOutput.h"

#include "OutputFile.h"

#include <utility>

namespace {

constexpr qsizetype gathered = 64 * 1024;

} // namespace

void GatheredOutput::write(const char* data, qsizetype size) {
    m_pending.append(data, size);
    if (m_pending.size() >= gathered)
        flush();
}

void GatheredOutput::flush() {
    const QByteArray pending = std::exchange(m_pending, {});
    m_output.write(pending.constData(), pending.size());
}
