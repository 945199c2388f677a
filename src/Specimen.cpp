#include "Specimen.h"

#include "CollectionFaces.h"
#include "Exceptions.h"
#include "FontCatalogue.h"
#include "OutputFile.h"
#include "PdfDocument.h"
#include "PdfJoin.h"
#include "SheetText.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <pango/pangocairo.h>

namespace {

// The page, in points: A4 and its margins.
constexpr double millimetres(double value) {
    return value * 72 / 25.4;
}
constexpr double pageWidth = millimetres(210);
constexpr double pageHeight = millimetres(297);
constexpr double leftMargin = millimetres(15);
constexpr double topMargin = millimetres(15);
constexpr double areaWidth = pageWidth - leftMargin - millimetres(15);
constexpr double areaHeight = pageHeight - topMargin - millimetres(12);

// The layout, in points.
constexpr int nameSize = 8;
constexpr int footerSize = 7;
constexpr double nameGap = 2;       // between a name and its sample
constexpr double samplePadding = 3; // around a sample's text and picture, inside its background
constexpr double blockGap = 10;     // between two blocks
constexpr double noteGap = 8;       // between a name and its note
constexpr double footerGap = 12;    // between the last block and the footer
// The resolution a background picture is seen at in the list, at which it is drawn on paper.
constexpr double screenDotsPerInch = 96;
constexpr int notedCharacters = 10;

const QColor noteColour(0xa0, 0x10, 0x10);
const QColor footerColour(0x55, 0x55, 0x55);

// Draws a layout with its top left corner at a point.
void drawLabel(cairo_t* cairo, PangoLayout* label, double x, double y, const QColor& colour) {
    setSourceColour(cairo, colour);
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, label);
}

// "12 points", "8, 12 et 72 points".
QString describeSizes(const QList<int>& sizes) {
    QStringList numbers;
    for (const int size : sizes)
        numbers.append(QString::number(size));
    const QString last = numbers.takeLast();
    return (numbers.isEmpty()
                ? last
                : numbers.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last) +
           QStringLiteral(" points");
}

QString describeSettings(const SampleSettings& settings) {
    const ProofSettings& proof = settings.proof;
    QString style;
    if (settings.style.testFlag(fsBold))
        style += QStringLiteral(", gras");
    if (settings.style.testFlag(fsItalic))
        style += QStringLiteral(", italique");
    if (!proof.features.isEmpty())
        style += QStringLiteral(", fonctionnalités ") +
                 featuresText(proof.features, QStringLiteral(" "));
    if (!proof.axes.isEmpty())
        style += QStringLiteral(", axes ") + axesText(proof.axes, QStringLiteral(" "));
    QString picture;
    if (!settings.picture.isNull())
        picture = QStringLiteral(", image de fond de %1 × %2 pixels")
                      .arg(settings.picture.width())
                      .arg(settings.picture.height());
    return QStringLiteral("Glyphora, le %1 — %2%3, texte %4 sur fond %5%6")
        .arg(QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")),
             describeSizes(proof.sizes.isEmpty() ? QList<int>{settings.size} : proof.sizes), style,
             settings.textColour.name(), settings.backgroundColour.name(), picture);
}

// The families the sheet can sample: those of the installed font list, named in any letter case,
// as Qt compares family names.
QSet<QString> installedFamilies() {
    QSet<QString> installed;
    for (const QString& family : installedFontList())
        installed.insert(family.toCaseFolded());
    return installed;
}

// The picture, copied into memory of cairo's own, which the PDF may read until it is finished.
CairoSurface pictureSurface(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height()));
    cairo_surface_flush(surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Both are premultiplied 32-bit words in the machine's byte order.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels + qsizetype(y) * stride, image.constScanLine(y),
                    size_t(image.width()) * 4);
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The part of a sample that one page holds: its background's place and the lines on it.
struct SamplePart {
    int page = 0;
    double top = 0;
    double height = 0;
    qsizetype firstLine = 0;
    qsizetype endLine = 0;
};

// A family's block, laid out: where its name line goes, what it says, and where each part of its
// sample goes. It keeps no layout: the fonts of thousands of layouts would all stay loaded.
struct Block {
    QString family;
    QString note;
    int page = 0;
    double top = 0;
    QList<SamplePart> parts; // none for a family without a sample
    qint64 fontBytes = 0;    // of the sample's font files

    int lastPage() const { return parts.isEmpty() ? page : parts.back().page; }
};

// The blocks [first, end) of a sheet, drawn as one document of whole pages.
struct SheetPart {
    qsizetype first = 0;
    qsizetype end = 0;
};

// The sheet's pages and the blocks on them, laid out whole before any is drawn: each page's
// footer gives the number of pages.
class SpecimenSheet {
public:
    explicit SpecimenSheet(const SampleSettings& settings)
        : m_settings(settings), m_text(settings, areaWidth - 2 * samplePadding),
          m_installed(installedFamilies()), m_nameHeight(m_text.lineHeight(nameSize)),
          m_blocksBottom(areaHeight - m_text.lineHeight(footerSize) - footerGap),
          m_pictureSize(QSizeF(settings.picture.size()) * 72 / screenDotsPerInch) {}

    // Lays a family's block out and places it after the others.
    void add(const QString& family) {
        Block block;
        block.family = family;
        QList<SampleLine> lines;
        if (!m_installed.contains(family.toCaseFolded()))
            block.note = QStringLiteral("non installée");
        else if (const std::optional<Waterfall> sample = m_text.sample(family); !sample)
            block.note = QStringLiteral("format de police non pris en charge");
        else {
            block.note = missingCharactersNote(sample->missing());
            lines = sample->lines();
            block.fontBytes = m_text.sampleFontBytes(family);
        }
        place(block, lines);
        m_blocks.append(block);
    }

    int pages() const { return m_pages; }
    qsizetype blocks() const { return m_blocks.size(); }

    // The sheet cut into parts between pages, each holding blocks up to the limits and then the
    // rest of its last page; a block that flows over pages stays in one part.
    QList<SheetPart> parts(const SheetPartLimits& limits) const {
        QList<SheetPart> parts{{0, 0}};
        qint64 fontBytes = 0;
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            SheetPart& part = parts.back();
            const bool full =
                i - part.first >= limits.families || fontBytes >= limits.fontFileBytes;
            if (full && m_blocks[i].page > m_blocks[i - 1].lastPage()) {
                parts.append({i, i});
                fontBytes = 0;
            }
            parts.back().end = i + 1;
            fontBytes += m_blocks[i].fontBytes;
        }
        return parts;
    }

    // Draws a part's pages block by block, each page's footer first; stops when told to.
    bool draw(PdfDocument& document, const SheetPart& part,
              const std::function<bool(qsizetype drawn)>& goOn) {
        cairo_t* cairo = document.cairo();
        cairo_translate(cairo, leftMargin, topMargin);
        const CairoSurface picture =
            m_settings.picture.isNull() ? CairoSurface() : pictureSurface(m_settings.picture);
        int page = part.first < part.end ? m_blocks[part.first].page : 0;
        drawFooter(cairo, page);
        const auto turnTo = [&](int next) {
            while (page < next) {
                document.endPage();
                drawFooter(cairo, ++page);
            }
        };
        for (qsizetype i = part.first; i < part.end; ++i) {
            const Block& block = m_blocks[i];
            turnTo(block.page);
            drawName(cairo, block);
            if (!block.parts.isEmpty()) {
                const std::optional<Waterfall> sample = m_text.sample(block.family);
                for (qsizetype piece = 0; piece < block.parts.size(); ++piece) {
                    turnTo(block.parts[piece].page);
                    drawSamplePart(cairo, block.parts[piece], *sample,
                                   piece == 0 ? picture.get() : nullptr);
                }
            }
            if (!goOn(i + 1))
                return false;
        }
        document.endPage();
        return true;
    }

private:
    // The note beside a family's name: how many characters it lacks and the first ten of them.
    QString missingCharactersNote(const QList<char32_t>& missing) {
        if (missing.isEmpty())
            return {};
        QStringList shown;
        for (qsizetype i = 0; i < missing.size() && i < notedCharacters; ++i)
            shown.append(describeCharacter(missing[i]));
        if (missing.size() > notedCharacters)
            shown.append(QStringLiteral("…"));
        if (missing.size() == 1)
            return QStringLiteral("1 caractère manquant : %1").arg(shown.first());
        return QStringLiteral("%1 caractères manquants : %2")
            .arg(missing.size())
            .arg(shown.join(u' '));
    }

    // A character as the note shows it: itself, or its code where it would not be seen.
    QString describeCharacter(char32_t character) {
        if (QChar::isPrint(character) && !QChar::isSpace(character) && m_text.labelShows(character))
            return QString::fromUcs4(&character, 1);
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    }

    void newPage() {
        ++m_pages;
        m_next = 0;
    }

    // Places a block after the others: on the page where it fits whole, else on the next page
    // when it fits whole there; a sample taller than a page flows from one page to the next.
    void place(Block& block, const QList<SampleLine>& lines) {
        const double head = m_nameHeight + (lines.isEmpty() ? 0 : nameGap);
        if (m_next > 0 && !startsOnThisPage(head, lines))
            newPage();
        block.page = m_pages - 1;
        block.top = m_next;
        m_next += head;
        placeSample(block, lines);
        m_next += blockGap;
    }

    bool startsOnThisPage(double head, const QList<SampleLine>& lines) const {
        if (lines.isEmpty())
            return m_next + head <= m_blocksBottom;
        const double padding = 2 * samplePadding;
        const double whole =
            head + qMax(lines.back().bottom - lines.front().top, m_pictureSize.height()) + padding;
        if (m_next + whole <= m_blocksBottom)
            return true;
        // Too tall for this page: taller than any, it starts here if its first line fits.
        return whole > m_blocksBottom &&
               m_next + head + lines.front().bottom - lines.front().top + padding <= m_blocksBottom;
    }

    // Places a sample's lines from the current place on, broken between two lines where the page
    // ends, each page's part on a background of its own; the picture makes the first part taller.
    void placeSample(Block& block, const QList<SampleLine>& lines) {
        const double padding = 2 * samplePadding;
        for (qsizetype first = 0; first < lines.size();) {
            if (first > 0)
                newPage();
            const double room = m_blocksBottom - m_next;
            qsizetype end = first + 1; // a line taller than a page goes alone, cut
            while (end < lines.size() && lines[end].bottom - lines[first].top + padding <= room)
                ++end;
            double height = lines[end - 1].bottom - lines[first].top + padding;
            if (first == 0)
                height = qMax(height, m_pictureSize.height() + padding);
            block.parts.append({m_pages - 1, m_next, qMin(height, room), first, end});
            m_next += block.parts.back().height;
            first = end;
        }
    }

    void drawName(cairo_t* cairo, const Block& block) {
        const PangoObject<PangoLayout> name = m_text.label(block.family, nameSize);
        drawLabel(cairo, name.get(), 0, block.top, Qt::black);
        if (block.note.isEmpty())
            return;
        const double left = widthOf(name.get()) + noteGap;
        if (left >= areaWidth)
            return;
        const PangoObject<PangoLayout> note = m_text.label(block.note, nameSize, areaWidth - left);
        drawLabel(cairo, note.get(), left, block.top, noteColour);
    }

    // One page's part of a sample: its background, the picture at the top left of the first
    // part, the lines, nothing beyond the background.
    void drawSamplePart(cairo_t* cairo, const SamplePart& part, const Waterfall& sample,
                        cairo_surface_t* picture) {
        cairo_save(cairo);
        cairo_rectangle(cairo, 0, part.top, areaWidth, part.height);
        cairo_clip(cairo);
        setSourceColour(cairo, m_settings.backgroundColour);
        cairo_paint(cairo);
        if (picture) {
            cairo_save(cairo);
            cairo_translate(cairo, samplePadding, part.top + samplePadding);
            cairo_scale(cairo, 72 / screenDotsPerInch, 72 / screenDotsPerInch);
            cairo_set_source_surface(cairo, picture, 0, 0);
            cairo_paint(cairo);
            cairo_restore(cairo);
        }
        sample.drawLines(cairo, samplePadding, part.top + samplePadding, part.firstLine,
                         part.endLine);
        cairo_restore(cairo);
    }

    void drawFooter(cairo_t* cairo, int page) {
        const PangoObject<PangoLayout> number =
            m_text.label(QStringLiteral("page %1 / %2").arg(page + 1).arg(m_pages), footerSize);
        const double numberWidth = widthOf(number.get());
        const double top = areaHeight - m_text.lineHeight(footerSize);
        // The number first: a reader takes the two for separate lines.
        drawLabel(cairo, number.get(), areaWidth - numberWidth, top, footerColour);
        const PangoObject<PangoLayout> settings = m_text.label(
            describeSettings(m_settings), footerSize, areaWidth - numberWidth - noteGap);
        drawLabel(cairo, settings.get(), 0, top, footerColour);
    }

    const SampleSettings& m_settings;
    SheetText m_text;
    const QSet<QString> m_installed;
    const double m_nameHeight;
    const double m_blocksBottom;
    const QSizeF m_pictureSize;
    QList<Block> m_blocks;
    int m_pages = 1;
    double m_next = 0;
};

} // namespace

SheetPartLimits& sheetPartLimits() {
    static SheetPartLimits limits;
    return limits;
}

namespace {

// Writes a part of the sheet as a document of its own into an output; false when stopped.
bool writePart(SpecimenSheet& sheet, const SheetPart& part, OutputFile& output,
               const std::function<bool(qsizetype drawn)>& goOn) {
    PdfDocument document(output, pageWidth, pageHeight);
    document.setMetadata(CAIRO_PDF_METADATA_TITLE, QStringLiteral("Échantillons de polices"));
    document.setMetadata(CAIRO_PDF_METADATA_CREATOR, QStringLiteral("Glyphora"));
    if (!sheet.draw(document, part, goOn))
        return false;
    document.finish();
    collectionFaces().releasePages();
    // What the part's fonts took is free again but scattered through the heap, where glibc keeps
    // it resident: given back before the next part, it no longer adds to the sheet's peak.
    malloc_trim(0);
    output.commit();
    return true;
}

// Writes the parts into files of a temporary folder, then joins them into the output; false when
// stopped. The folder goes with whatever it holds.
bool writeParts(SpecimenSheet& sheet, const QList<SheetPart>& parts, OutputFile& output,
                const std::function<bool(qsizetype drawn)>& goOn) {
    // QDir::tempPath() is empty when TMPDIR names no folder, which would put the parts in the
    // working folder.
    const QString temporary =
        QDir::tempPath().isEmpty() ? qEnvironmentVariable("TMPDIR") : QDir::tempPath();
    const QString name = temporary + QStringLiteral("/glyphora-XXXXXX");
    errno = 0;
    const QTemporaryDir folder(name);
    if (!folder.isValid())
        throw EFCreateError(name, errno != 0 ? Messages::reasonOf(errno) : folder.errorString());
    QStringList files;
    for (const SheetPart& part : parts) {
        files.append(folder.filePath(QStringLiteral("%1.pdf").arg(files.size() + 1)));
        OutputFile file(files.back(), OutputFile::Waiting::never);
        if (!writePart(sheet, part, file, goOn))
            return false;
    }
    joinPdfFiles(files, output);
    output.commit();
    return true;
}

} // namespace

std::optional<int> writeSpecimen(const QStringList& families, const SampleSettings& settings,
                                 OutputFile& output, const SpecimenProgress& progress) {
    const int total = int(families.size()) * 2;
    const auto goOn = [&](qsizetype done) { return !progress || progress(int(done), total); };
    SpecimenSheet sheet(settings);
    for (const QString& family : families) {
        sheet.add(family);
        if (!goOn(sheet.blocks()))
            return std::nullopt;
    }
    const auto drawn = [&](qsizetype blocks) { return goOn(families.size() + blocks); };
    const QList<SheetPart> parts = sheet.parts(sheetPartLimits());
    const bool written = parts.size() == 1 ? writePart(sheet, parts.first(), output, drawn)
                                           : writeParts(sheet, parts, output, drawn);
    if (!written)
        return std::nullopt;
    return sheet.pages();
}
