/*
 * Builds picture files byte by byte (bitmaps in many header sizes and pixel layouts, icons, and
 * placeable, plain and enhanced metafiles) and checks what TPicture and TBitmap make of them,
 * whether sound or damaged. The builders write through LittleEndianFields. Most damaged cases are
 * a valid file with one field overwritten at its byte offset by patched or patchedBigEndian, or a
 * file cut short. Each case is written into a temporary folder by fixture and read through
 * LoadFromFile, and loadOutcome turns the result or the exception into one comparable string.
 * Further tests check that a failed load keeps the picture held before, that non-regular or
 * oversized files are refused, and how Bitmap() relates to the loaded graphic.
 */
#include "Bitmap.h"
#include "Exceptions.h"
#include "Graphic.h"
#include "Icon.h"
#include "Metafile.h"
#include "Picture.h"
#include "Pixels.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

namespace {

// The bytes arrive by value, so the caller's array is untouched. T fixes the width written: 2
// bytes for quint16, 4 for quint32 or qint32, whose negative values land as two's complement. The
// offset plus that width must lie inside the array.
template <typename T> QByteArray patched(QByteArray bytes, qsizetype at, T value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// For fields stored most significant byte first, as the width and height in a PNG header that the
// icon rows patch.
QByteArray patchedBigEndian(QByteArray bytes, qsizetype at, quint32 value) {
    qToBigEndian(value, bytes.data() + at);
    return bytes;
}

// Three pixels across, so that rows of 8 and 24 bits need padding, and two down.
const QList<QRgb> sampleColours = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                                   qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
// Colours sit in sampleColours row by row, at y * sampleWidth + x. pixelRow and colourTable use
// the same order, so a palette index always equals a colour's position: the second row starts at
// index 3.
constexpr int sampleWidth = 3;
constexpr int sampleHeight = 2;

// Format_RGB32 is also what bitmapLayouts converts each decoded image to, so the comparison there
// sees pixel values and never a difference of format.
QImage sampleImage() {
    QImage image(sampleWidth, sampleHeight, QImage::Format_RGB32);
    for (int y = 0; y < sampleHeight; ++y)
        for (int x = 0; x < sampleWidth; ++x)
            image.setPixel(x, y, sampleColours[y * sampleWidth + x]);
    return image;
}

// Codes written into the info header's compression field. rle8 is also patched over a 24-bit file
// to build a combination that must be rejected.
constexpr quint32 rgb = 0;
constexpr quint32 rle8 = 1;
constexpr quint32 rle4 = 2;
constexpr quint32 bitFields = 3;

// The defaults (40-byte header, 8 bits, no compression, rows stored bottom to top) are what
// paletteBitmap builds.
struct Layout {
    quint32 headerSize = 40;
    quint16 bits = 8;
    quint32 compression = rgb;
    bool topDown = false;
};

bool runLengths(const Layout& layout) {
    return layout.compression == rle8 || layout.compression == rle4;
}

// Run lengths repeat each pixel once, then end the line.
QByteArray pixelRow(const Layout& layout, int y) {
    // Uncompressed 8-bit bytes are palette indexes equal to colour positions. With run lengths
    // each pixel becomes the pair count 1, value; at 4 bits the index sits in the high nibble.
    // Such a row ends with the pair 0, 0 and is returned before any padding.
    const auto index = [y](int x) { return quint8(y * sampleWidth + x); };
    LittleEndianFields row;
    if (runLengths(layout)) {
        for (int x = 0; x < sampleWidth; ++x)
            row.u8(1).u8(layout.compression == rle8 ? index(x) : quint8(index(x) << 4));
        return row.u8(0).u8(0).data();
    }
    // At 4 bits one byte carries two pixels, so x steps by two. The third pixel of a row has no
    // partner, and its low nibble is 0.
    for (int x = 0; x < sampleWidth; x += layout.bits == 4 ? 2 : 1) {
        const QRgb colour = sampleColours[index(x)];
        switch (layout.bits) {
        case 4:
            row.u8(quint8(index(x) << 4 | (x + 1 < sampleWidth ? index(x + 1) : 0)));
            break;
        case 8:
            row.u8(index(x));
            break;
        case 24:
            row.u8(qBlue(colour)).u8(qGreen(colour)).u8(qRed(colour));
            break;
        default:
            // For 32 bits, masking off alpha and writing little-endian stores blue, green, red,
            // then 0. That is the order the masks in infoHeader describe.
            row.u32(colour & 0xffffff);
        }
    }
    // Rows are padded to whole 4-byte words. At 8 bits 3 bytes become 4, at 24 bits 9 become 12,
    // at 4 bits 2 become 4, and at 32 bits 12 stay 12.
    return row.padTo((row.data().size() + 3) / 4 * 4).data();
}

QByteArray infoHeader(const Layout& layout) {
    LittleEndianFields info;
    // The 12-byte core header stores width and height in 16 bits and has no compression or
    // colour-count fields.
    if (layout.headerSize == 12)
        return info.u32(12).u16(sampleWidth).u16(sampleHeight).u16(1).u16(layout.bits).data();
    // Only palettes declare a count: the six sample colours. Above 8 bits there is no table at
    // all.
    const quint32 coloursUsed = layout.bits <= 8 ? quint32(sampleColours.size()) : 0;
    // A negative height marks rows stored top to bottom. In the written file the colours-used
    // field lands at offset 46, which the "more colours than 4 bits index" row overwrites.
    info.u32(layout.headerSize)
        .u32(sampleWidth)
        .u32(quint32(layout.topDown ? -sampleHeight : sampleHeight))
        .u16(1)
        .u16(layout.bits)
        .u32(layout.compression)
        .u32(0)
        .u32(2835)
        .u32(2835)
        .u32(coloursUsed)
        .u32(0);
    // The three masks follow the header fields in the order red, green, blue, matching the bytes
    // the default case of pixelRow writes.
    if (layout.compression == bitFields)
        info.u32(0xff0000).u32(0x00ff00).u32(0x0000ff);
    return info.padTo(layout.headerSize).data();
}

// The old 12-byte header has no colour count: its table always has 2^bits entries of 3 bytes.
QByteArray colourTable(const Layout& layout) {
    if (layout.bits > 8)
        return {};
    const bool core = layout.headerSize == 12;
    LittleEndianFields table;
    for (const QRgb colour : sampleColours) {
        table.u8(qBlue(colour)).u8(qGreen(colour)).u8(qRed(colour));
        if (!core)
            table.u8(0);
    }
    // A core table always takes 2^bits entries: at 8 bits it is padded to 256 × 3 = 768 bytes,
    // though only the first 18 hold colours.
    return core ? table.padTo((1 << layout.bits) * 3).data() : table.data();
}

QByteArray bitmapFile(const Layout& layout) {
    LittleEndianFields pixels;
    for (int row = 0; row < sampleHeight; ++row)
        pixels.bytes(pixelRow(layout, layout.topDown ? row : sampleHeight - 1 - row));
    // The pair 0, 1 closes run-length pixel data after the last line's 0, 0.
    if (runLengths(layout))
        pixels.u8(0).u8(1);
    const QByteArray info = infoHeader(layout);
    const QByteArray table = colourTable(layout);
    // Pixels start after the 14-byte file header, the info header and the table. For paletteBitmap
    // that is 14 + 40 + 24 = 78, and the size field becomes 78 + 8 = 86 for two 4-byte rows.
    const quint32 offset = quint32(14 + info.size() + table.size());
    // After "BM" come the total size, a reserved zero, and at byte 10 the pixel offset that the
    // offset rows patch.
    return LittleEndianFields()
        .bytes("BM")
        .u32(offset + quint32(pixels.data().size()))
        .u32(0)
        .u32(offset)
        .bytes(info)
        .bytes(table)
        .bytes(pixels.data())
        .data();
}

QByteArray paletteBitmap() {
    return bitmapFile(Layout{});
}

QByteArray rle8Bitmap() {
    return bitmapFile({40, 8, rle8, false});
}

QByteArray fourBitBitmap() {
    return bitmapFile({40, 4, rgb, false});
}

QByteArray qtBitmap() {
    return encoded(sampleImage(), "BMP");
}

// A single-image icon file, the image at offset 22.
QByteArray iconFile(const QByteArray& image, QSize size) {
    // A reserved word, type 1 and a count of one image, then one 16-byte entry. Its width and
    // height bytes keep only the low 8 bits, so 300 × 280 is stored as 44 and 24 and the true size
    // must come from the image. The image size lies at offset 14 and the image offset at 18.
    return LittleEndianFields()
        .u16(0)
        .u16(1)
        .u16(1)
        .u8(quint8(size.width()))
        .u8(quint8(size.height()))
        .u8(0)
        .u8(0)
        .u16(1)
        .u16(32)
        .u32(quint32(image.size()))
        .u32(22)
        .bytes(image)
        .data();
}

// Icons keep their alpha channel.
QImage translucentImage(QSize size) {
    return solidImage(size, QColor(10, 20, 30, 200), QImage::Format_ARGB32);
}

QByteArray qtIcon() {
    return encoded(translucentImage({20, 10}), "ICO");
}

// The default 24 × 12 keeps both sides within a directory byte. The embedded PNG's width and
// height lie at 22 + 16 and 22 + 20, where the PNG rows patch them.
QByteArray pngIcon(QSize size = QSize(24, 12)) {
    return iconFile(encoded(translucentImage(size), "PNG"), size);
}

QByteArray plainMetafile() {
    // The 9 in the second word counts the 18 bytes before the end record in 16-bit words. The
    // three-word end record (3, then 0) brings the total at offset 6 to 12 words, 24 bytes. The
    // "metafile longer than its file" row raises that total to 100.
    return LittleEndianFields()
        .u16(1)
        .u16(9)
        .u16(0x300)
        .u32(12) // words, with the end record
        .u16(0)
        .u32(3)
        .u16(0)
        .u32(3) // end record
        .u16(0)
        .data();
}

QByteArray placeableMetafile(qint16 left, qint16 top, qint16 right, qint16 bottom,
                             quint16 unitsPerInch) {
    LittleEndianFields header;
    // Four signed 16-bit bounds and the units per inch follow the leading key. The field before
    // the checksum ends at byte 20.
    header.u32(0x9AC6CDD7)
        .u16(0)
        .u16(quint16(left))
        .u16(quint16(top))
        .u16(quint16(right))
        .u16(quint16(bottom))
        .u16(unitsPerInch)
        .u32(0);
    // The checksum is the XOR of the ten 16-bit words in those 20 bytes. It is stored at offset
    // 20, which the "placeable checksum wrong" row overwrites with 0.
    quint16 checksum = 0;
    for (int at = 0; at < 20; at += 2)
        checksum ^= qFromLittleEndian<quint16>(header.data().constData() + at);
    return header.u16(checksum).bytes(plainMetafile()).data();
}

QByteArray sizedPlaceableMetafile() {
    // 1440 x 720 units at 720 units an inch: 2 x 1 inches.
    return placeableMetafile(100, -50, 1540, 670, 720);
}

QByteArray enhancedMetafile(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    LittleEndianFields header;
    // The 88-byte header plus the 20-byte end record make 108 bytes, the total written at offset
    // 48. The row "longer than its file" sets that total to 4000, and the "without signature" row
    // zeroes the field at offset 40. The bounds occupy offsets 8 to 20.
    header.u32(1)
        .u32(88)
        .u32(quint32(left))
        .u32(quint32(top))
        .u32(quint32(right))
        .u32(quint32(bottom))
        .u32(0)
        .u32(0)
        .u32(5291)
        .u32(2645)
        .u32(0x464D4520)
        .u32(0x10000)
        .u32(88 + 20)
        .u32(2)
        .u16(1)
        .u16(0)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(1920)
        .u32(1080)
        .u32(508)
        .u32(286);
    return header.u32(14).u32(20).u32(0).u32(16).u32(20).data(); // end record
}

QByteArray sizedEnhancedMetafile() {
    // The expected 200x100 agrees with bounds counted inclusively, 209 - 10 + 1 and 119 - 20 + 1.
    // In the same way (0, 0, -1, -1) gives the expected 0x0.
    return enhancedMetafile(10, 20, 209, 119);
}

QString describe(const TPicture& picture) {
    // TBitmap is tried first. A graphic of none of the three kinds, or no graphic, reads as
    // "nothing", still followed by the picture's own width and height.
    const TGraphic* graphic = picture.Graphic();
    QString kind = QStringLiteral("nothing");
    if (dynamic_cast<const TBitmap*>(graphic))
        kind = QStringLiteral("bitmap");
    else if (dynamic_cast<const TIcon*>(graphic))
        kind = QStringLiteral("icon");
    else if (auto metafile = dynamic_cast<const TMetafile*>(graphic))
        kind =
            metafile->enhanced() ? QStringLiteral("enhanced metafile") : QStringLiteral("metafile");
    return QStringLiteral("%1 %2x%3").arg(kind).arg(picture.Width()).arg(picture.Height());
}

// What loading the file leaves: the picture it holds, or the error it reports.
QString loadOutcome(TPicture& picture, const QString& path) {
    // Any Exception becomes its class name and message, so one string column holds both kinds of
    // outcome. An exception of another type escapes and fails the row.
    try {
        picture.LoadFromFile(path);
        return describe(picture);
    } catch (const Exception& error) {
        return error.className() + QStringLiteral(": ") + error.message();
    }
}

// The program's messages in French, preceded by the class name that loadOutcome puts in front.
const QString readError = QStringLiteral("EReadError: Erreur de lecture du flux");
const QString badBitmap = QStringLiteral("EInvalidGraphic: Image bitmap incorrecte");
const QString badIcon = QStringLiteral("EInvalidGraphic: Image icône incorrecte");
const QString badMetafile = QStringLiteral("EInvalidGraphic: Métafichier incorrect");

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A null content leaves the file absent.
    QString fixture(const QString& name, const QByteArray& content) {
        // A null array stands for a missing file and an empty one for a zero-byte file. The "zero
        // bytes" row passes QByteArray("") and expects "bitmap 0x0", while "missing file" passes
        // QByteArray(). Removing first clears whatever an earlier row left under the name.
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!content.isNull()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write fixture %s", qPrintable(path));
        }
        return path;
    }

private slots:
    // Every fixture lives in m_dir, so a folder that could not be made fails all tests at once.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void loadFromFile_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        // Patch offsets follow the BMP layout bitmapFile writes: pixel offset 10, header size 14,
        // width 18, height 22, planes 26, bits 28, compression 30 and colours used 46.
        const QByteArray palette = paletteBitmap();
        const QByteArray qtSaved = qtBitmap();
        QTest::newRow("24-bit bitmap") << "rgb.bmp" << qtSaved << "bitmap 3x2";
        QTest::newRow("8-bit bitmap") << "palette.bmp" << palette << "bitmap 3x2";
        QTest::newRow("run-length bitmap") << "rle.bmp" << rle8Bitmap() << "bitmap 3x2";
        QTest::newRow("upper-case extension") << "RGB.BMP" << qtSaved << "bitmap 3x2";
        QTest::newRow("zero bytes") << "empty.bmp" << QByteArray("") << "bitmap 0x0";
        // Cut points: 10 bytes ends inside the 14-byte file header, 30 inside the info header that
        // runs to 54, and 64 inside palette's colour table from 54 to 78.
        QTest::newRow("10 bytes") << "ten.bmp" << qtSaved.left(10) << readError;
        QTest::newRow("info header cut short") << "short.bmp" << qtSaved.left(30) << readError;
        QTest::newRow("colour table cut short") << "table.bmp" << palette.left(64) << readError;
        QTest::newRow("wrong magic")
            << "magic.bmp" << patched<quint16>(qtSaved, 0, 0x4D43) << badBitmap;
        QTest::newRow("unknown header size")
            << "header.bmp" << patched<quint32>(qtSaved, 14, 64) << badBitmap;
        QTest::newRow("huge claimed size")
            << "huge.bmp" << patched<quint32>(patched<quint32>(qtSaved, 18, 100000), 22, 100000)
            << badBitmap;
        QTest::newRow("huge run-length size")
            << "hugerle.bmp"
            << patched<quint32>(patched<quint32>(rle8Bitmap(), 18, 20000), 22, 20000) << badBitmap;
        QTest::newRow("zero width")
            << "width0.bmp" << patched<quint32>(qtSaved, 18, 0) << badBitmap;
        QTest::newRow("negative width")
            << "widthneg.bmp" << patched<qint32>(qtSaved, 18, -3) << badBitmap;
        QTest::newRow("zero height")
            << "height0.bmp" << patched<quint32>(qtSaved, 22, 0) << badBitmap;
        QTest::newRow("two planes")
            << "planes.bmp" << patched<quint16>(qtSaved, 26, 2) << badBitmap;
        QTest::newRow("7 bits a pixel")
            << "bits.bmp" << patched<quint16>(qtSaved, 28, 7) << badBitmap;
        QTest::newRow("JPEG compression")
            << "jpeg.bmp" << patched<quint32>(qtSaved, 30, 4) << badBitmap;
        QTest::newRow("8-bit run lengths on 24 bits")
            << "rle24.bmp" << patched<quint32>(qtSaved, 30, rle8) << badBitmap;
        QTest::newRow("top-down run lengths")
            << "rletop.bmp" << patched<qint32>(rle8Bitmap(), 22, -2) << badBitmap;
        // Sixteen entries are all that 4 bits can index, so 17 is one too many. The 256 appended
        // zeros keep the larger table within the file, so the count, not a short read, is what
        // fails.
        QTest::newRow("more colours than 4 bits index")
            << "colours.bmp" << patched<quint32>(fourBitBitmap(), 46, 17) + QByteArray(256, '\0')
            << badBitmap;
        QTest::newRow("pixel offset past the end")
            << "offset.bmp" << patched<quint32>(qtSaved, 10, quint32(qtSaved.size()) + 10)
            << badBitmap;
        // In palette the table runs from 54 to 78, so an offset of 60 points into it.
        QTest::newRow("pixel offset inside the colour table")
            << "offsettable.bmp" << patched<quint32>(palette, 10, 60) << badBitmap;
        // Dropping one byte leaves palette's pixels one short of two 4-byte rows.
        QTest::newRow("truncated pixels") << "pixels.bmp" << palette.chopped(1) << badBitmap;

        const QByteArray png = pngIcon();
        const QByteArray qtIco = qtIcon();
        // QFINDTESTDATA searches relative to the test's source and build folders. If the icon
        // cannot be opened, the whole data function fails.
        QFile projectIcon(QFINDTESTDATA("../Glyphora.ico"));
        QVERIFY(projectIcon.open(QIODevice::ReadOnly));
        QTest::newRow("program's icon") << "Glyphora.ico" << projectIcon.readAll() << "icon 32x32";
        QTest::newRow("icon saved by Qt") << "qt.ico" << qtIco << "icon 20x10";
        QTest::newRow("PNG icon") << "png.ico" << png << "icon 24x12";
        QTest::newRow("PNG icon larger than a directory side")
            << "large.ico" << pngIcon(QSize(300, 280)) << "icon 300x280";
        QTest::newRow("icon shorter than 6 bytes")
            << "tiny.ico" << QByteArray("\0\0\1\0", 4) << readError;
        // The count at offset 4 claims three images, but 40 bytes hold only the 6-byte header and
        // two 16-byte entries.
        QTest::newRow("icon directory cut short")
            << "directory.ico" << patched<quint16>(qtIco, 4, 3).left(40) << readError;
        QTest::newRow("bitmap named icon") << "bitmap.ico" << qtSaved << badIcon;
        QTest::newRow("icon without images")
            << "none.ico" << patched<quint16>(qtIco, 4, 0) << badIcon;
        // Offset 18 is the entry's image offset, here set to 5000.
        QTest::newRow("icon image past the end")
            << "entry.ico" << patched<quint32>(qtIco, 18, 5000) << badIcon;
        // The image begins at 22 with a bitmap header whose width sits at +4; 100000 is far beyond
        // the entry's 20.
        QTest::newRow("icon bitmap of absurd width")
            << "wide.ico" << patched<quint32>(qtIco, 22 + 4, 100000) << badIcon;
        // The height at +8 counts an icon bitmap's rows twice, so 400 stands for 200 rows against
        // the entry's 10.
        QTest::newRow("icon bitmap rows beyond its entry")
            << "rows.ico" << patched<quint32>(qtIco, 22 + 8, 2 * 200) + QByteArray(4096, '\0')
            << badIcon;
        // Both PNG sides at 100000 are refused outright. The next row's 256 × 256 is an ordinary
        // size, but more than the few compressed bytes of the file can hold.
        QTest::newRow("PNG icon of absurd size")
            << "hugepng.ico"
            << patchedBigEndian(patchedBigEndian(png, 22 + 16, 100000), 22 + 20, 100000) << badIcon;
        QTest::newRow("PNG icon larger than its bytes allow")
            << "bigpng.ico" << patchedBigEndian(patchedBigEndian(png, 22 + 16, 256), 22 + 20, 256)
            << badIcon;

        const QByteArray placeable = sizedPlaceableMetafile();
        const QByteArray enhanced = sizedEnhancedMetafile();
        // The expected 192x96 is 96 pixels for each inch. A plain metafile has no placeable
        // header, hence no size, and reads as 0x0.
        QTest::newRow("placeable metafile") << "placeable.wmf" << placeable << "metafile 192x96";
        QTest::newRow("upper-case metafile extension")
            << "PLACEABLE.WMF" << placeable << "metafile 192x96";
        QTest::newRow("plain metafile") << "plain.wmf" << plainMetafile() << "metafile 0x0";
        QTest::newRow("placeable checksum wrong")
            << "checksum.wmf" << patched<quint16>(placeable, 20, 0) << badMetafile;
        // Zero units per inch leaves no way to turn units into a size, so the file is refused.
        QTest::newRow("placeable without units per inch")
            << "inch.wmf" << placeableMetafile(0, 0, 100, 100, 0) << badMetafile;
        QTest::newRow("not a metafile")
            << "text.wmf" << QByteArray("This is plain text, not a picture.") << badMetafile;
        QTest::newRow("metafile of 10 bytes") << "ten.wmf" << plainMetafile().left(10) << readError;
        QTest::newRow("placeable metafile cut short")
            << "cut.wmf" << placeable.left(30) << readError;
        QTest::newRow("metafile longer than its file")
            << "long.wmf" << patched<quint32>(plainMetafile(), 6, 100) << badMetafile;
        QTest::newRow("enhanced metafile")
            << "picture.emf" << enhanced << "enhanced metafile 200x100";
        QTest::newRow("empty enhanced metafile")
            << "empty.emf" << enhancedMetafile(0, 0, -1, -1) << "enhanced metafile 0x0";
        QTest::newRow("truncated enhanced metafile")
            << "truncated.emf" << enhanced.left(40) << readError;
        QTest::newRow("enhanced metafile without signature")
            << "signature.emf" << patched<quint32>(enhanced, 40, 0) << badMetafile;
        QTest::newRow("enhanced metafile longer than its file")
            << "long.emf" << patched<quint32>(enhanced, 48, 4000) << badMetafile;

        // The content is a valid bitmap, so only the name decides. The message quotes the
        // extension as typed, and a lone dot when there is none.
        QTest::newRow("text file") << "notes.txt" << qtSaved
                                   << "EInvalidGraphic: Extension de fichier graphique "
                                      "inconnue (.txt)";
        QTest::newRow("extension kept as typed")
            << "notes.TxT" << qtSaved
            << "EInvalidGraphic: Extension de fichier graphique inconnue (.TxT)";
        QTest::newRow("no extension")
            << "picture" << qtSaved
            << "EInvalidGraphic: Extension de fichier graphique inconnue (.)";
        // The <path> in the message is replaced by loadFromFile with the fixture's full path.
        QTest::newRow("missing file")
            << "missing.bmp" << QByteArray() << "EFOpenError: Ne peut ouvrir le fichier <path>";
    }
    void loadFromFile() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = fixture(fileName, content);
        TPicture picture;
        // replace changes expected in place and returns it; the path is known only once fixture
        // has run.
        QCOMPARE(loadOutcome(picture, path), expected.replace(QStringLiteral("<path>"), path));
    }

    // Every header size and pixel layout the reader accepts must reach Qt in a form it decodes
    // to the same pixels.
    void bitmapLayouts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("12-byte header, 8 bits") << bitmapFile({12, 8, rgb, false});
        QTest::newRow("12-byte header, 24 bits") << bitmapFile({12, 24, rgb, false});
        QTest::newRow("40-byte header, 8 bits") << bitmapFile({40, 8, rgb, false});
        QTest::newRow("40-byte header, 24 bits top down") << bitmapFile({40, 24, rgb, true});
        QTest::newRow("40-byte header, 32-bit fields") << bitmapFile({40, 32, bitFields, false});
        QTest::newRow("40-byte header, 4 bits") << fourBitBitmap();
        QTest::newRow("40-byte header, 4-bit run lengths") << bitmapFile({40, 4, rle4, false});
        QTest::newRow("40-byte header, 8-bit run lengths") << rle8Bitmap();
        QTest::newRow("52-byte header, 8 bits") << bitmapFile({52, 8, rgb, false});
        QTest::newRow("52-byte header, 32-bit fields") << bitmapFile({52, 32, bitFields, false});
        QTest::newRow("56-byte header, 24 bits") << bitmapFile({56, 24, rgb, false});
        QTest::newRow("56-byte header, 32-bit fields top down")
            << bitmapFile({56, 32, bitFields, true});
        QTest::newRow("108-byte header, 8 bits") << bitmapFile({108, 8, rgb, false});
        QTest::newRow("124-byte header, 24 bits") << bitmapFile({124, 24, rgb, false});
    }
    // LoadFromBytes bypasses file handling, so only the decoding is tested. A rejected layout
    // throws and fails its row.
    void bitmapLayouts() {
        QFETCH(QByteArray, content);
        TBitmap bitmap;
        bitmap.LoadFromBytes(content);
        // Converting to RGB32 leaves only pixel values to compare with sampleImage.
        QCOMPARE(bitmap.image().convertToFormat(QImage::Format_RGB32), sampleImage());
    }

    void failedLoadKeepsPicture_data() {
        QTest::addColumn<QString>("goodName");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QString>("badName");
        QTest::addColumn<QByteArray>("bad");
        // Each row fails in a different place: pixels one byte short, an unknown extension, a file
        // that is missing, and bitmap content under an icon's name.
        QTest::newRow("bitmap, then a truncated bitmap")
            << "good.bmp" << qtBitmap() << "bad.bmp" << paletteBitmap().chopped(1);
        QTest::newRow("bitmap, then an unknown extension")
            << "good.bmp" << qtBitmap() << "good.txt" << qtBitmap();
        QTest::newRow("icon, then a missing bitmap")
            << "good.ico" << qtIcon() << "absent.bmp" << QByteArray();
        QTest::newRow("metafile, then a bad icon")
            << "good.emf" << sizedEnhancedMetafile() << "bad.ico" << qtBitmap();
    }
    void failedLoadKeepsPicture() {
        QFETCH(QString, goodName);
        QFETCH(QByteArray, good);
        QFETCH(QString, badName);
        QFETCH(QByteArray, bad);
        TPicture picture;
        picture.LoadFromFile(fixture(goodName, good));
        // Comparing the pointer shows that the held graphic object was not replaced, not merely
        // that an equal one was loaded. The description also checks the size.
        const TGraphic* before = picture.Graphic();
        const QString described = describe(picture);
        QVERIFY_THROWS_EXCEPTION(Exception, picture.LoadFromFile(fixture(badName, bad)));
        QCOMPARE(picture.Graphic(), before);
        QCOMPARE(describe(picture), described);
    }

    // Only a regular file is read, and none larger than a reader takes: a device, a pipe or a
    // file of any size would otherwise be read until memory runs out, or for ever. The picture
    // held before stays.
    void fileThatIsNoPictureFileIsRefused_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind"); // what stands at that name
        QTest::addColumn<QString>("expected");
        const QString cannotOpen = QStringLiteral("EFOpenError: Ne peut ouvrir le fichier <path>");
        // The links carry picture extensions, so the extension alone would pick a reader for a
        // device.
        QTest::newRow("link to /dev/zero") << "zero.bmp"
                                           << "/dev/zero" << cannotOpen;
        QTest::newRow("link to /dev/null") << "null.ico"
                                           << "/dev/null" << cannotOpen;
        QTest::newRow("pipe nobody writes") << "pipe.bmp"
                                            << "pipe" << cannotOpen;
        QTest::newRow("folder") << "folder.bmp"
                                << "folder" << cannotOpen;
        QTest::newRow("bitmap too large") << "big.bmp"
                                          << "large" << badBitmap;
        QTest::newRow("icon too large") << "big.ico"
                                        << "large" << badIcon;
        QTest::newRow("metafile too large") << "big.wmf"
                                            << "large" << badMetafile;
        QTest::newRow("link to a bitmap") << "link.bmp"
                                          << "bitmap"
                                          << "bitmap 3x2";
    }
    void fileThatIsNoPictureFileIsRefused() {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Whatever a run left at this name is cleared first, whether a file, link or folder, since
        // mkfifo, mkdir and link all fail on an existing entry.
        const QString path = m_dir.filePath(fileName);
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (kind.startsWith(u'/')) {
            QVERIFY(QFile::link(kind, path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("large")) {
            // Sparse: one byte past the largest picture file, on no disk space.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Resizing extends the file without writing data, so it reaches one byte past
            // maxFileBytes at once.
            QVERIFY(file.resize(qint64(TGraphic::maxFileBytes) + 1));
        } else {
            // The last kind links to a real bitmap, showing that a symbolic link alone is no
            // reason to refuse.
            QVERIFY(QFile::link(fixture(QStringLiteral("linked.bmp"), qtBitmap()), path));
        }
        TPicture picture;
        // An icon is loaded first so that a refused load has a picture to keep.
        picture.LoadFromFile(fixture(QStringLiteral("before.ico"), qtIcon()));
        const QString before = describe(picture);
        const QString outcome = loadOutcome(picture, path);
        QCOMPARE(outcome, expected.replace(QStringLiteral("<path>"), path));
        // Every error outcome starts with a class name beginning with E, while a success starts
        // with a lower-case kind. Only failures must leave the icon in place.
        if (outcome.startsWith(QLatin1String("E")))
            QCOMPARE(describe(picture), before);
    }

    void bitmapOfOtherKindsIsEmpty_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("icon") << "other.ico" << qtIcon();
        QTest::newRow("metafile") << "other.wmf" << sizedPlaceableMetafile();
        QTest::newRow("enhanced metafile") << "other.emf" << sizedEnhancedMetafile();
    }
    // Bitmap() on a picture holding another kind gives an empty 0 × 0 bitmap, while the picture
    // itself reports the graphic's nonzero width.
    void bitmapOfOtherKindsIsEmpty() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        TPicture picture;
        picture.LoadFromFile(fixture(fileName, content));
        QVERIFY(picture.Width() > 0);
        QVERIFY(picture.Bitmap().Empty());
        QCOMPARE(picture.Bitmap().Width(), 0);
        QCOMPARE(picture.Bitmap().Height(), 0);
    }

    void bitmapOfBitmapIsTheGraphic() {
        TPicture picture;
        picture.LoadFromFile(fixture(QStringLiteral("self.bmp"), qtBitmap()));
        // The address comparison proves Bitmap() hands back the loaded graphic itself when it is a
        // bitmap, so its image holds the file's pixels.
        QCOMPARE(static_cast<const TGraphic*>(&picture.Bitmap()), picture.Graphic());
        QCOMPARE(picture.Bitmap().image().convertToFormat(QImage::Format_RGB32), sampleImage());
    }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
