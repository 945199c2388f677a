/*
 * Reads picture files whole and loads them by kind. An icon's header, directory and every entry's
 * bounds are checked against its bytes before Qt's ICO reader decodes them. A picture chooses the
 * bitmap, icon or metafile reader by the file's extension. TIcon and TPicture build their result
 * in locals and assign it only at the end, so a load that throws keeps the old contents.
 */
#include "Picture.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

QByteArray readPictureFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened throws EFOpenError with its path.
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(path);
    return file.readAll();
}

namespace {

quint16 le16(const QByteArray& bytes, qsizetype offset) {
    // Callers must first check that offset plus 2 bytes (4 for le32) lie within bytes; nothing
    // here checks it.
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 le32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// An icon file: a 6-byte header (reserved 0, type 1, image count), then one 16-byte directory
// entry per image giving the image's byte count and offset in the file.
constexpr qsizetype iconHeaderSize = 6;
constexpr qsizetype iconEntrySize = 16;

void checkIconDirectory(const QByteArray& bytes) {
    if (bytes.size() < iconHeaderSize)
        throw EReadError();
    const quint16 reserved = le16(bytes, 0);
    const quint16 type = le16(bytes, 2);
    const quint16 count = le16(bytes, 4);
    if (reserved != 0 || type != 1 || count == 0)
        throw EInvalidGraphic(Messages::invalidIcon);
    // count is at most 65535, so the directory ends by byte 6 + 65535 × 16 = 1048566. For a count
    // of 2, the file needs at least 38 bytes.
    if (bytes.size() < iconHeaderSize + count * iconEntrySize)
        throw EReadError();
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype entry = iconHeaderSize + i * iconEntrySize;
        // Widened to 64 bits so that offset + size cannot wrap: even 0xFFFFFFFF + 0xFFFFFFFF
        // compares correctly with the file size. Each image must start after the directory and end
        // inside the file.
        const quint64 size = le32(bytes, entry + 8);
        const quint64 offset = le32(bytes, entry + 12);
        if (size == 0 || offset < quint64(iconHeaderSize + count * iconEntrySize) ||
            offset + size > quint64(bytes.size()))
            throw EInvalidGraphic(Messages::invalidIcon);
    }
}

} // namespace

void TIcon::LoadFromFile(const QString& path) {
    LoadFromBytes(readPictureFile(path));
}

void TIcon::LoadFromBytes(const QByteArray& bytes) {
    checkIconDirectory(bytes);
    // QBuffer needs a non-const array. The copy shares its data with bytes until written, and the
    // buffer is only read.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    // An image the reader cannot jump to ends the list early. An image that decodes to nothing
    // fails the whole load.
    for (int i = 0, n = reader.imageCount(); i < n; ++i) {
        if (!reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            throw EInvalidGraphic(Messages::invalidIcon);
        images.append(std::move(image));
    }
    if (images.isEmpty())
        throw EInvalidGraphic(Messages::invalidIcon);
    m_images = std::move(images);
}

int TIcon::Width() const {
    // Both sizes come from the first image only, and are zero before any load succeeds.
    return m_images.isEmpty() ? 0 : m_images.first().width();
}

int TIcon::Height() const {
    return m_images.isEmpty() ? 0 : m_images.first().height();
}

QIcon TIcon::toQIcon() const {
    QIcon icon;
    for (const QImage& image : m_images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

namespace {

// Bitmap() returns this shared, never-loaded bitmap by reference whenever the picture holds no
// bitmap.
const TBitmap& emptyBitmap() {
    static const TBitmap empty;
    return empty;
}

std::unique_ptr<TGraphic> loadGraphic(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    // The extension is compared in lower case, so "ICO" loads as an icon. The error message keeps
    // the extension as written.
    const QString kind = extension.toLower();
    if (kind == QLatin1String("bmp")) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->LoadFromFile(path);
        return bitmap;
    }
    if (kind == QLatin1String("ico")) {
        auto icon = std::make_unique<TIcon>();
        icon->LoadFromFile(path);
        return icon;
    }
    if (kind == QLatin1String("wmf") || kind == QLatin1String("emf")) {
        // The flag is true for "emf" and false for "wmf".
        auto metafile = std::make_unique<TMetafile>(kind == QLatin1String("emf"));
        metafile->LoadFromFile(path);
        return metafile;
    }
    throw EInvalidGraphic(Messages::unknownGraphicExtension(extension));
}

} // namespace

void TPicture::LoadFromFile(const QString& path) {
    m_graphic = loadGraphic(path);
}

const TBitmap& TPicture::Bitmap() const {
    if (auto bitmap = dynamic_cast<const TBitmap*>(m_graphic.get()))
        return *bitmap;
    return emptyBitmap();
}
