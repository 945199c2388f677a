/*
 * Picks a graphic kind from the file's extension, case ignored, and loads the file into a new
 * graphic of that kind. The picture's graphic is replaced only after loading returns, so a throw
 * at any step keeps the previous one. A picture of another kind answers Bitmap() with one shared
 * bitmap that is never loaded, so it is empty.
 */
#include "Picture.h"

#include "Exceptions.h"
#include "Icon.h"
#include "Metafile.h"

#include <QFileInfo>

namespace {

const TBitmap& emptyBitmap() {
    static const TBitmap empty;
    return empty;
}

std::unique_ptr<TGraphic> loadGraphic(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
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
        auto metafile = std::make_unique<TMetafile>(kind == QLatin1String("emf"));
        metafile->LoadFromFile(path);
        return metafile;
    }
    // The message quotes the extension as written, not the lowercased form used for matching.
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
