#pragma once

#include "Exceptions.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Runs one reader on one input. A bad file is reported with one of our exceptions, which is the
// expected outcome; any other exception escapes, ends the process and so counts as a finding,
// like a crash, a leak or a sanitizer report.
template <typename Load> int readOneInput(const uint8_t* data, size_t size, Load load) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        load(bytes);
    } catch (const Exception&) {
    }
    return 0;
}
