/*
 * Loads a bitmap from a file or bytes: empty bytes clear the picture, and undecodable BMP data
 * throws while keeping the old image.
 */
#include "Exceptions.h"
#include "Picture.h"

void TBitmap::LoadFromFile(const QString& path) {
    LoadFromBytes(readPictureFile(path));
}

void TBitmap::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        m_image = QImage();
        return;
    }
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull())
        throw EInvalidGraphic(Messages::invalidBitmap);
    m_image = std::move(image);
}
