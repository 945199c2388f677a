/*
 * Reads a picture file whole within the size bound and passes its bytes to the kind's loader.
 */
#include "Graphic.h"

#include "RegularFile.h"

void TGraphic::LoadFromFile(const QString& path) {
    const std::optional<QByteArray> bytes = readRegularFile(path, maxFileBytes);
    if (!bytes)
        refuseTooLarge();
    LoadFromBytes(*bytes);
}
