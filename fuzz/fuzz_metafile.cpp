/*
 * Feeds any bytes to the metafile reader; only crashes or foreign exceptions count.
 */
#include "Metafile.h"
#include "ReaderTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return readOneInput(data, size,
                        [](const QByteArray& bytes) { TMetafile(false).LoadFromBytes(bytes); });
}
