#include "Specimen.h"

#include "Exceptions.h"
#include "OutputFile.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>

namespace {

// The layout, in points.
constexpr int nameSize = 8;
constexpr int footerSize = 7;
constexpr qreal nameGap = 2;       // between a name and its sample
constexpr qreal samplePadding = 3; // around a sample's text and picture, inside its background
constexpr qreal blockGap = 10;     // between two blocks
constexpr qreal noteGap = 8;       // between a name and its note
constexpr qreal footerGap = 12;    // between the last block and the footer
// The resolution a background picture is seen at in the list, at which it is drawn on paper.
constexpr qreal screenDotsPerInch = 96;
constexpr int notedCharacters = 10;

const QColor noteColour(0xa0, 0x10, 0x10);
const QColor footerColour(0x55, 0x55, 0x55);

// A family's block, laid out: where it goes, and what its name line says. It keeps no font: Qt
// keeps a font's typeface loaded as long as the font lives, and the more fonts are alive, the
// longer every new one takes to load.
struct Block {
    QString family;
    QString note;
    qreal sampleHeight = 0;
    int page = 0;
    qreal top = 0;
};

// The interface face for the sheet's own texts (names, notes, footers), without ligatures, so that
// they are searched and copied as their letters: Qt forms no ligatures in spaced-out text, and
// this spacing is far below anything seen.
QFont labelFont(int pointSize) {
    QFont font = makeFont(interfaceFaceName, pointSize, {});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}

// A character as the note shows it: itself, or its code where it would not be seen.
QString describeCharacter(char32_t character, const QFontMetricsF& note) {
    if (QChar::isPrint(character) && !QChar::isSpace(character) && note.inFontUcs4(character))
        return QString::fromUcs4(&character, 1);
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

QString describeSettings(const SampleSettings& settings) {
    QString style;
    if (settings.style.testFlag(fsBold))
        style += QStringLiteral(", gras");
    if (settings.style.testFlag(fsItalic))
        style += QStringLiteral(", italique");
    QString picture;
    if (!settings.picture.isNull())
        picture = QStringLiteral(", image de fond de %1 × %2 pixels")
                      .arg(settings.picture.width())
                      .arg(settings.picture.height());
    return QStringLiteral("Glyphora, le %1 — %2 points%3, texte %4 sur fond %5%6")
        .arg(QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")))
        .arg(settings.size)
        .arg(style, settings.textColour.name(), settings.backgroundColour.name(), picture);
}

// The font a family's sample is drawn in: its own typeface alone, as the font list's rows draw
// it.
QFont sampleFont(const QString& face, const SampleSettings& settings) {
    return makeUnmergedFont(face, settings.size, settings.style);
}

// The characters of text that the font cannot draw, each once, in the order they first come.
QList<char32_t> missingCharacters(const QFont& font, const QString& text) {
    const QRawFont face = QRawFont::fromFont(font);
    QList<char32_t> missing;
    QSet<char32_t> seen;
    for (char32_t character : text.toUcs4())
        if (!seen.contains(character)) {
            seen.insert(character);
            if (!face.supportsCharacter(character))
                missing.append(character);
        }
    return missing;
}

// The note beside a family's name: how many characters it lacks and the first ten of them.
QString missingCharactersNote(const QList<char32_t>& missing, const QFont& font) {
    if (missing.isEmpty())
        return {};
    const QFontMetricsF metrics(font);
    QStringList shown;
    for (qsizetype i = 0; i < missing.size() && i < notedCharacters; ++i)
        shown.append(describeCharacter(missing[i], metrics));
    if (missing.size() > notedCharacters)
        shown.append(QStringLiteral("…"));
    if (missing.size() == 1)
        return QStringLiteral("1 caractère manquant : %1").arg(shown.first());
    return QStringLiteral("%1 caractères manquants : %2").arg(missing.size()).arg(shown.join(u' '));
}

// The sheet's pages and the blocks on them.
class SpecimenSheet {
public:
    SpecimenSheet(QPdfWriter& writer, const SampleSettings& settings)
        : m_writer(writer), m_settings(settings), m_nameFont(labelFont(nameSize)),
          m_footerFont(labelFont(footerSize)) {
        const QFontMetricsF footer(m_footerFont, &m_writer);
        m_footerTop = m_writer.height() - footer.height();
        m_blocksBottom = m_footerTop - points(footerGap);
        m_nameHeight = QFontMetricsF(m_nameFont, &m_writer).height();
        m_pictureSize = QSizeF(settings.picture.size()) * m_writer.resolution() / screenDotsPerInch;
    }

    // Measures a family's block and places it after the others.
    void add(const QString& family) {
        Block block;
        block.family = family;
        const QFont font = sampleFont(family, m_settings);
        block.note = missingCharactersNote(missingCharacters(font, m_settings.text), m_nameFont);
        const QFontMetricsF metrics(font, &m_writer);
        const qreal textHeight =
            qMax(metrics.height(),
                 metrics.boundingRect(textArea(0), Qt::TextWordWrap, m_settings.text).height());
        block.sampleHeight = qMax(textHeight, m_pictureSize.height()) + 2 * points(samplePadding);
        const qreal height = m_nameHeight + points(nameGap) + block.sampleHeight;
        if (m_next > 0 && m_next + height > m_blocksBottom) {
            ++m_pages;
            m_next = 0;
        }
        block.page = m_pages - 1;
        block.top = m_next;
        m_next += height + points(blockGap);
        m_blocks.append(block);
    }

    int pages() const { return m_pages; }
    qsizetype blocks() const { return m_blocks.size(); }

    // Draws the pages block by block, each page's footer first; stops when told to.
    bool draw(QPainter& painter, const std::function<bool(qsizetype drawn)>& goOn) {
        const QString settings = describeSettings(m_settings);
        int page = 0;
        drawFooter(painter, settings, page);
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].page != page) {
                m_writer.newPage();
                drawFooter(painter, settings, ++page);
            }
            drawBlock(painter, m_blocks[i]);
            if (!goOn(i + 1))
                return false;
        }
        return true;
    }

private:
    qreal points(qreal value) const { return value * m_writer.resolution() / 72; }

    // Where a sample's text wraps, for a sample whose background starts at top.
    QRectF textArea(qreal top) const {
        const qreal padding = points(samplePadding);
        return QRectF(padding, top + padding, m_writer.width() - 2 * padding, m_blocksBottom);
    }

    void drawBlock(QPainter& painter, const Block& block) {
        painter.setFont(m_nameFont);
        painter.setPen(Qt::black);
        const QFontMetricsF nameMetrics(m_nameFont, &m_writer);
        painter.drawText(QPointF(0, block.top + nameMetrics.ascent()), block.family);
        if (!block.note.isEmpty()) {
            const qreal left = nameMetrics.horizontalAdvance(block.family) + points(noteGap);
            painter.setPen(noteColour);
            painter.drawText(
                QPointF(left, block.top + nameMetrics.ascent()),
                nameMetrics.elidedText(block.note, Qt::ElideRight, m_writer.width() - left));
        }

        const qreal sampleTop = block.top + m_nameHeight + points(nameGap);
        const QRectF background(0, sampleTop, m_writer.width(), block.sampleHeight);
        painter.save();
        painter.setClipRect(background);
        painter.fillRect(background, m_settings.backgroundColour);
        const qreal padding = points(samplePadding);
        if (!m_settings.picture.isNull())
            painter.drawImage(QRectF(QPointF(padding, sampleTop + padding), m_pictureSize),
                              m_settings.picture);
        painter.setFont(sampleFont(block.family, m_settings));
        painter.setPen(m_settings.textColour);
        painter.drawText(textArea(sampleTop), Qt::TextWordWrap, m_settings.text);
        painter.restore();
    }

    void drawFooter(QPainter& painter, const QString& settings, int page) {
        painter.setFont(m_footerFont);
        painter.setPen(footerColour);
        const QFontMetricsF metrics(m_footerFont, &m_writer);
        const QString number = QStringLiteral("page %1 / %2").arg(page + 1).arg(m_pages);
        const qreal numberWidth = metrics.horizontalAdvance(number);
        const qreal baseline = m_footerTop + metrics.ascent();
        painter.drawText(QPointF(m_writer.width() - numberWidth, baseline), number);
        painter.drawText(QPointF(0, baseline),
                         metrics.elidedText(settings, Qt::ElideRight,
                                            m_writer.width() - numberWidth - points(noteGap)));
    }

    QPdfWriter& m_writer;
    const SampleSettings& m_settings;
    QFont m_nameFont;
    QFont m_footerFont;
    qreal m_footerTop = 0;
    qreal m_blocksBottom = 0;
    qreal m_nameHeight = 0;
    QSizeF m_pictureSize;
    QList<Block> m_blocks;
    int m_pages = 1;
    qreal m_next = 0;
};

} // namespace

std::optional<int> writeSpecimen(const QStringList& families, const SampleSettings& settings,
                                 OutputFile& output, const SpecimenProgress& progress) {
    const int total = int(families.size()) * 2;
    const auto goOn = [&](qsizetype done) { return !progress || progress(int(done), total); };
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Glyphora"));
    writer.setTitle(QStringLiteral("Échantillons de polices"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));

    SpecimenSheet sheet(writer, settings);
    for (const QString& family : families) {
        sheet.add(family);
        if (!goOn(sheet.blocks()))
            return std::nullopt;
    }
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    const bool complete =
        sheet.draw(painter, [&](qsizetype drawn) { return goOn(families.size() + drawn); });
    painter.end();
    if (!complete)
        return std::nullopt;
    output.write(file.data().constData(), file.data().size());
    output.commit();
    return sheet.pages();
}
