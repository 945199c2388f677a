/*
 * Tests the waterfall proof in three groups: the parsers of sizes, features and axes, through data
 * rows of typed text; the glyphs of a laid-out waterfall, compared with the hb-shape tool's output
 * for the same face; and the drawn image, compared pixel by pixel. shapedGlyphs walks each line's
 * Pango runs and collects their glyph ids, along with the fontconfig file and face index of the
 * font used. harfBuzzGlyphs hands that file and index to hbShapeGlyphs, so both shapers read one
 * face. The wrapping cases check each laid-out line's position against the width and against the
 * line before it. The drawing cases compare drawnWaterfall images at several pixel ratios.
 */
#include "FeatureFonts.h"
#include "FontFolderMain.h"
#include "Fonts.h"
#include "HbShape.h"
#include "Pixels.h"
#include "ProofSettings.h"
#include "RunProgram.h"
#include "SampleFonts.h"
#include "Waterfall.h"

#include <QRegularExpression>
#include <QTest>
#include <pango/pangofc-font.h>

// A sample laid out at a waterfall of sizes with OpenType features and variable axes, checked
// against HarfBuzz's own shaper (hb-shape) and by its pixels; and the proof settings' parsers.
// The tests' fonts, with Fira Code (many features) and Inter (a variable font) among them.

namespace {

// Only the text is set; every other field keeps SampleSettings' defaults, so each case then sets
// just the proof sizes, features, axes or colours it needs.
SampleSettings sampleOf(const QString& text) {
    SampleSettings settings;
    settings.text = text;
    return settings;
}

// The settings' text as a user would type them, which the parsers are to take.
template <typename Setting>
QList<Setting> parsed(std::optional<QList<Setting>> (*parse)(const QString&, QString*),
                      const QString& text) {
    // A parse failure ends the whole run with qFatal rather than failing one row, so data rows fed
    // through here must hold only text the parser accepts, such as "-calt,ss01,zero" or
    // "wght=900".
    QString error;
    const std::optional<QList<Setting>> settings = parse(text, &error);
    if (!settings)
        qFatal("cannot parse %s: %s", qPrintable(text), qPrintable(error));
    return *settings;
}

// The glyphs of a waterfall's lines, in order, and the file and face index they come from.
struct Shaped {
    // Glyph ids of every run of every line, appended in the order the lines and their runs are
    // walked.
    QList<uint> glyphs;
    // Overwritten by each run, so it and index name the last run's face; a single hb-shape call
    // matches only when all runs come from that one face.
    QString file;
    int index = 0;
};

Shaped shapedGlyphs(const Waterfall& waterfall) {
    Shaped shaped;
    for (const SampleLine& line : waterfall.lines())
        for (GSList* runs = line.line->runs; runs; runs = runs->next) {
            const auto* run = static_cast<PangoGlyphItem*>(runs->data);
            for (int i = 0; i < run->glyphs->num_glyphs; ++i)
                shaped.glyphs.append(run->glyphs->glyphs[i].glyph);
            const FcPattern* face =
                pango_fc_font_get_pattern(PANGO_FC_FONT(run->item->analysis.font));
            FcChar8* file = nullptr;
            // The string belongs to the pattern; it is turned into a QString below, before the
            // pattern can go.
            FcPatternGetString(face, FC_FILE, 0, &file);
            FcPatternGetInteger(face, FC_INDEX, 0, &shaped.index);
            shaped.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
    return shaped;
}

// The glyphs HarfBuzz's shaper gives for the text in the face the waterfall's lines are in.
QList<uint> harfBuzzGlyphs(const Shaped& face, const QString& features, const QString& text) {
    // The features go on as the user's text, the same string the waterfall's case parsed, for
    // example "-calt,ss01,zero".
    return hbShapeGlyphs(face.file, face.index, features, text);
}

QString textOf(const PangoLayoutLine* line) {
    // start_index and length are byte offsets into the layout's UTF-8 text, so the pointer is
    // moved in bytes and only this line's bytes are decoded.
    return QString::fromUtf8(pango_layout_get_text(line->layout) + line->start_index, line->length);
}

double lineWidth(PangoLayoutLine* line) {
    PangoRectangle extents;
    pango_layout_line_get_extents(line, nullptr, &extents);
    // Extents are in Pango units, PANGO_SCALE to a point: a width of 307200 units with PANGO_SCALE
    // at 1024 gives 300.
    return double(extents.width) / PANGO_SCALE;
}

// The column of the rightmost pixel that is not the background's, the top left one's colour.
int rightmostInk(const QImage& image) {
    // Scans columns from the right and returns the first one with any pixel unlike the corner's;
    // an image of one colour gives -1. With ink reaching column 212 of a 300-wide image, columns
    // 299 to 213 are passed over and 212 is returned.
    const QRgb background = image.pixel(0, 0);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

} // namespace

class TestWaterfall : public QObject {
    Q_OBJECT

private slots:
    // The fonts of the interface are installed once, before every case.
    void initTestCase() { installInterfaceFonts(); }

    // Sizes are whole numbers of points from 1 to 300.
    void waterfallSizesAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("error");
        // One message for every item that is not a whole number in range, whether zero, 301,
        // negative, a fraction such as "12.5" or a word; a fraction is refused, not rounded.
        const QString outOfRange =
            QStringLiteral("la taille doit être un nombre entier de 1 à 300, pas « %1 »");
        QTest::newRow("three") << "8,12,72" << QList<int>{8, 12, 72} << QString();
        QTest::newRow("spaces around") << " 8 , 12 ,72 " << QList<int>{8, 12, 72} << QString();
        QTest::newRow("the smallest and the largest") << "1,300" << QList<int>{1, 300} << QString();
        QTest::newRow("0") << "0" << QList<int>() << outOfRange.arg("0");
        QTest::newRow("301") << "8,301" << QList<int>() << outOfRange.arg("301");
        QTest::newRow("negative") << "-8" << QList<int>() << outOfRange.arg("-8");
        QTest::newRow("a fraction") << "12.5" << QList<int>() << outOfRange.arg("12.5");
        QTest::newRow("a word") << "8,douze" << QList<int>() << outOfRange.arg("douze");
        // An empty item between commas has its own message, quoting the whole text.
        QTest::newRow("an empty item")
            << "8,,12" << QList<int>() << QStringLiteral("une taille est vide dans « 8,,12 »");
        // Text of spaces alone counts as giving no size, unlike the features and axes parsers,
        // where empty text is an empty list.
        QTest::newRow("none") << " " << QList<int>()
                              << QStringLiteral("aucune taille n'est donnée");
    }
    void waterfallSizesAreRead() {
        QFETCH(QString, text);
        QString error;
        const std::optional<QList<int>> sizes = parseWaterfallSizes(text, &error);
        QTEST(error, "error");
        // The parser's result and an empty error go together: a list means no message, and no list
        // means a message was written.
        QCOMPARE(bool(sizes), error.isEmpty());
        if (sizes)
            QTEST(*sizes, "sizes");
    }

    // Features: on, off or an alternate, each as "tag=value" here.
    void featuresAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("error");
        const QString notATag = QStringLiteral(
            "« %1 » n'est pas une étiquette OpenType, de quatre caractères comme liga ou wght");
        // A leading - gives 0, a leading + or a bare tag gives 1, and spaces around items and
        // around = are dropped; items keep their order.
        QTest::newRow("on, off, an alternate") << " -calt , +ss01 ,salt = 2,liga"
                                               << "calt=0 ss01=1 salt=2 liga=1" << QString();
        // Tags keep their case: ABCD is not lowered and is taken as a tag.
        QTest::newRow("an alternate of 0 and an uppercase tag") << "cv01=0,ABCD"
                                                                << "cv01=0 ABCD=1" << QString();
        QTest::newRow("none") << ""
                              << "" << QString();
        QTest::newRow("three letters") << "kern,lig"
                                       << "" << notATag.arg("lig");
        QTest::newRow("five letters") << "ligat"
                                      << "" << notATag.arg("ligat");
        QTest::newRow("a space inside") << "l ga"
                                        << "" << notATag.arg("l ga");
        QTest::newRow("a letter beyond ASCII") << "ligé"
                                               << "" << notATag.arg("ligé");
        // The message quotes the tag with its sign dropped: "-li[a" is reported as "li[a".
        QTest::newRow("a bracket") << "-li[a"
                                   << "" << notATag.arg("li[a");
        QTest::newRow("a word for a value")
            << "salt=deux"
            << ""
            << QStringLiteral("la valeur de « salt » doit être un nombre entier positif ou nul, "
                              "pas « deux »");
        QTest::newRow("a negative value")
            << "salt=-1"
            << ""
            << QStringLiteral("la valeur de « salt » doit être un nombre entier positif ou nul, "
                              "pas « -1 »");
        QTest::newRow("a sign and a value")
            << "-salt=2"
            << ""
            << QStringLiteral("« -salt=2 » : un signe + ou - et une valeur ne vont pas ensemble");
        QTest::newRow("an empty item")
            << "liga,,calt"
            << "" << QStringLiteral("une fonctionnalité est vide dans « liga,,calt »");
    }
    void featuresAreRead() {
        QFETCH(QString, text);
        QString error;
        const std::optional<QList<FeatureSetting>> features = parseFeatures(text, &error);
        QTEST(error, "error");
        QCOMPARE(bool(features), error.isEmpty());
        QStringList read;
        // On an error no list is given, so the row's empty features column is compared with an
        // empty join.
        for (const FeatureSetting& feature : features.value_or(QList<FeatureSetting>()))
            read.append(
                QStringLiteral("%1=%2").arg(QString::fromLatin1(feature.tag)).arg(feature.value));
        QTEST(read.join(u' '), "features");
    }

    void axesAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("axes");
        QTest::addColumn<QString>("error");
        const QString notANumber = QStringLiteral(
            "la valeur de l'axe « wght » doit être un nombre, avec un point décimal, pas « %1 »");
        QTest::newRow("two") << "wght=700,wdth=80"
                             << "wght=700 wdth=80" << QString();
        QTest::newRow("negative, a fraction, spaces") << " slnt=-10 , wght = 350.5"
                                                      << "slnt=-10 wght=350.5" << QString();
        QTest::newRow("none") << " "
                              << "" << QString();
        QTest::newRow("no value")
            << "wght"
            << "" << QStringLiteral("« wght » : il manque la valeur de l'axe, comme dans wght=700");
        // The comma separates items before any number is read, so "wght=7,5" yields the item "5",
        // which has no = and so no value.
        QTest::newRow("a decimal comma")
            << "wght=7,5"
            << "" << QStringLiteral("« 5 » : il manque la valeur de l'axe, comme dans wght=700");
        QTest::newRow("a word") << "wght=gras"
                                << "" << notANumber.arg("gras");
        QTest::newRow("empty value") << "wght="
                                     << "" << notANumber.arg("");
        // Refused with the same message as a word.
        QTest::newRow("infinite") << "wght=1e99"
                                  << "" << notANumber.arg("1e99");
        QTest::newRow("a short tag")
            << "wgt=700"
            << ""
            << QStringLiteral("« wgt » n'est pas une étiquette OpenType, de quatre caractères "
                              "comme liga ou wght");
    }
    void axesAreRead() {
        QFETCH(QString, text);
        QString error;
        const std::optional<QList<AxisSetting>> axes = parseAxes(text, &error);
        QTEST(error, "error");
        QCOMPARE(bool(axes), error.isEmpty());
        QStringList read;
        for (const AxisSetting& axis : axes.value_or(QList<AxisSetting>()))
            read.append(QStringLiteral("%1=%2").arg(QString::fromLatin1(axis.tag)).arg(axis.value));
        QTEST(read.join(u' '), "axes");
    }

    // The glyphs a sample is drawn with are those HarfBuzz's own shaper gives for the same face,
    // text and features; a feature the face lacks changes nothing.
    void shapingFollowsTheFeatures_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("changes"); // whether HarfBuzz's glyphs differ from the default's
        // Fira Code's default features already form the arrow, so the default text gives the same
        // glyphs as no features at all.
        QTest::newRow("Fira Code's arrow, by default") << firaCode << "a->b"
                                                       << "" << false;
        QTest::newRow("Fira Code's arrow, contextual alternates off") << firaCode << "a->b"
                                                                      << "-calt" << true;
        QTest::newRow("www off") << firaCode << "www"
                                 << "-calt" << true;
        QTest::newRow("www on") << firaCode << "www"
                                << "+calt" << false;
        QTest::newRow("a stylistic set") << firaCode << "r"
                                         << "+ss01" << true;
        QTest::newRow("slashed zero") << firaCode << "0"
                                      << "zero" << true;
        QTest::newRow("old-style figures") << firaCode << "0123"
                                           << "onum" << true;
        QTest::newRow("an alternate by its number") << firaCode << "a->b"
                                                    << "aalt=2" << true;
        QTest::newRow("several at once") << firaCode << "r0 a->b"
                                         << "-calt,ss01,zero" << true;
        // Small capitals are missing from this face, so asking for them leaves HarfBuzz's glyphs
        // as they were.
        QTest::newRow("a feature the face lacks") << firaCode << "Ab"
                                                  << "smcp" << false;
        QTest::newRow("Inter's alternate digits") << inter << "1 a"
                                                  << "ss01,cv01" << true;
        QTest::newRow("a ligature off") << QStringLiteral("DejaVu Sans") << "office"
                                        << "-liga" << true;
    }
    void shapingFollowsTheFeatures() {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QString, features);
        SampleSettings settings = sampleOf(text);
        settings.proof.features = parsed(parseFeatures, features);
        // A null context means the family was not found, and the case stops at the check below.
        const PangoObject<PangoContext> fonts = SampleFonts({}).contextFor(family);
        QVERIFY(fonts);
        const Shaped shaped = shapedGlyphs(Waterfall(fonts.get(), settings, 500));
        // The family with its spaces removed, such as "FiraCode" for "Fira Code", must appear in
        // the face's file path, so a fallback face fails here instead of comparing the wrong
        // glyphs.
        QVERIFY2(shaped.file.contains(QString(family).remove(u' ')), qPrintable(shaped.file));
        const QList<uint> harfBuzz = harfBuzzGlyphs(shaped, features, text);
        QCOMPARE(shaped.glyphs, harfBuzz);
        // The changes column is checked against HarfBuzz alone, with and without the features, so
        // each row shows its features matter, or do not, for that face whatever the waterfall
        // does.
        QTEST(harfBuzz != harfBuzzGlyphs(shaped, QString(), text), "changes");
    }

    // A variable face draws the instance of its axes, the same one the same way every time; a
    // face without the axis is drawn as it is.
    void axesChooseTheInstance_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("axes");
        QTest::addColumn<QString>("otherAxes");
        QTest::addColumn<bool>("same");
        QTest::newRow("Inter, thin and black") << inter << "wght=100"
                                               << "wght=900" << false;
        QTest::newRow("Inter, black twice") << inter << "wght=900"
                                            << "wght=900" << true;
        QTest::newRow("Inter, upright and slanted") << inter << "slnt=0"
                                                    << "slnt=-10" << false;
        // Inter's weight stops at 900, so 2000 is drawn as 900.
        QTest::newRow("Inter beyond its heaviest") << inter << "wght=900"
                                                   << "wght=2000" << true;
        // The other side asks for no axis at all, so a face without wght must ignore wght=100
        // entirely.
        QTest::newRow("an axis Fira Code lacks") << firaCode << "wght=100"
                                                 << "" << true;
    }
    void axesChooseTheInstance() {
        QFETCH(QString, family);
        // Both images differ only in their axes: one 36-point size, 400 wide, at one pixel a
        // point.
        const auto drawn = [&](const QString& axes) {
            SampleSettings settings = sampleOf(QStringLiteral("Hamburgefonstiv"));
            settings.proof.sizes = {36};
            settings.proof.axes = parsed(parseAxes, axes);
            return drawnWaterfall(SampleFonts({}).contextFor(family).get(), settings, 400, 1);
        };
        QFETCH(QString, axes);
        QFETCH(QString, otherAxes);
        const QImage one = drawn(axes);
        const QImage other = drawn(otherAxes);
        QVERIFY(!one.isNull());
        QCOMPARE(one.size(), other.size());
        QTEST(one == other, "same");
        // Thin and black differ, and black must also carry more than twice the ink, which a change
        // of one pixel would not satisfy.
        if (QTest::currentDataTag() == QByteArrayLiteral("Inter, thin and black"))
            QVERIFY2(inkOf(other) > 2 * inkOf(one),
                     qPrintable(QStringLiteral("%1 %2").arg(inkOf(one)).arg(inkOf(other))));
    }

    // Each size's lines after its label; a line wider than the width wraps, a word wider than it
    // is broken between characters, and every character is on a line.
    void linesWrapWithinTheWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("width");
        QTest::newRow("words, at one size")
            << "Portez ce vieux whisky au juge blond qui fume" << QList<int>() << 300;
        QTest::newRow("a word wider than the width") << QString(40, u'W') << QList<int>{72} << 300;
        QTest::newRow("the default waterfall")
            << "Portez ce vieux whisky" << defaultWaterfallSizes() << 500;
    }
    void linesWrapWithinTheWidth() {
        QFETCH(QString, text);
        QFETCH(QList<int>, sizes);
        QFETCH(int, width);
        SampleSettings settings = sampleOf(text);
        settings.proof.sizes = sizes;
        const PangoObject<PangoContext> fonts =
            SampleFonts({}).contextFor(QStringLiteral("DejaVu Sans"));
        const Waterfall waterfall(fonts.get(), settings, width);
        QStringList labels;
        QStringList laidOut; // each size's text, line by line
        double previousBottom = 0;
        for (const SampleLine& line : waterfall.lines()) {
            if (line.label) {
                labels.append(textOf(line.label));
                // Before the line, clear of it.
                QVERIFY(line.labelLeft >= 0);
                QVERIFY(line.labelLeft + lineWidth(line.label) < line.left);
            }
            // A new row begins at each size's label, the first line of that size; with no sizes
            // there are no labels, and the first line begins the only row.
            if (line.label || laidOut.isEmpty())
                laidOut.append(QString());
            // The lines of a row, joined, must give back the text exactly, so any character lost
            // or doubled at a break fails the comparison below.
            laidOut.back() += textOf(line.line);
            QVERIFY(line.left >= 0);
            QVERIFY2(line.left + lineWidth(line.line) <= width,
                     qPrintable(QString::number(line.left + lineWidth(line.line))));
            // Each line starts at or below the previous line's bottom, so no two lines overlap.
            QVERIFY(line.top >= previousBottom);
            previousBottom = line.bottom;
        }
        // The waterfall's height is the bottom of its last line, with nothing below it.
        QCOMPARE(waterfall.height(), previousBottom);
        // Each row's text is too wide for one line at its largest size.
        QVERIFY(waterfall.lines().size() > qMax<qsizetype>(1, sizes.size()));
        QStringList sizeLabels;
        for (const int size : sizes)
            sizeLabels.append(QStringLiteral("%1 pt").arg(size));
        QCOMPARE(labels, sizeLabels);
        // An empty size list still lays the text out once, so it gives one row: qMax makes the
        // expected count 1.
        QCOMPARE(laidOut, QStringList(qMax<qsizetype>(1, sizes.size()), text));
    }

    // What the proof window shows: the width and height at the screen's pixel ratio, the text's
    // colour on the background's; nothing for a family Pango cannot draw.
    void drawnForTheScreen_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << qreal(1);
        QTest::newRow("1.5") << qreal(1.5);
        QTest::newRow("2") << qreal(2);
    }
    void drawnForTheScreen() {
        QFETCH(qreal, ratio);
        SampleSettings settings = sampleOf(QStringLiteral("Wagon"));
        settings.proof.sizes = {12, 48};
        settings.textColour = QColor(0x80, 0, 0);
        settings.backgroundColour = QColor(0xe0, 0xff, 0xff);
        const PangoObject<PangoContext> fonts = SampleFonts({}).contextFor(inter);
        const QImage image = drawnWaterfall(fonts.get(), settings, 300, ratio);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.devicePixelRatio(), ratio);
        // The width is rounded up in device pixels: 300 at 1.5 gives 450, and a height of 100.3 at
        // 1.5 gives 150.45, rounded up to 151.
        QCOMPARE(image.width(), qCeil(300 * ratio));
        const double height = Waterfall(fonts.get(), settings, 300).height();
        QCOMPARE(image.height(), qCeil(height * ratio));
        QVERIFY(hasColour(image, settings.textColour));
        // The bottom-left pixel has the background colour.
        QCOMPARE(image.pixelColor(0, image.height() - 1), settings.backgroundColour);
        // Drawn at the ratio: as far to the right as at 1 pixel a point, in the screen's pixels.
        const int right = rightmostInk(drawnWaterfall(fonts.get(), settings, 300, 1));
        // At ratio 2, ink ending at column 212 at one pixel a point should end near column 424,
        // within 2 × ratio pixels for rounding.
        QVERIFY2(qAbs(rightmostInk(image) - right * ratio) <= 2 * ratio,
                 qPrintable(QStringLiteral("%1 %2").arg(rightmostInk(image)).arg(right)));
        // A null context draws nothing: a null image, not a blank one.
        QVERIFY(drawnWaterfall(nullptr, settings, 300, ratio).isNull());
    }
};

GLYPHORA_TEST_MAIN_WITH_FONTS(TestWaterfall, addFeatureFonts)
#include "tst_waterfall.moc"
