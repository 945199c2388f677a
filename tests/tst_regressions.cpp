#include "Bitmap.h"
#include "Exceptions.h"
#include "FamilyFile.h"
#include "FontTables.h"
#include "Graphic.h"
#include "Icon.h"
#include "Metafile.h"
#include "Picture.h"
#include "Pixels.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// Every input that once made a reader misbehave (fixtures/regressions/) and every seed of the fuzz
// targets (fuzz/corpus/<reader>/) goes through the reader its extension names. A picture must load
// or be refused with one of our exceptions, and a refused file leaves the picture as it was; a font
// gives line metrics within the range the reader promises, or none, its fixed-pitch flag, or
// none, and whether its faces lie inside it; a collection file gives trimmed, non-empty names or is
// refused with one of our exceptions. Every input gives exactly the outcome written down for it: in
// NAME.expected beside a regression input, in fixtures/seed-outcomes/<reader>/NAME.expected for a
// seed (the fuzzers would take a file beside the seeds for one more seed).

namespace {

// The colours of a bitmap and how many pixels have each, so that pixels left undefined show.
QString describedColours(const QImage& image) {
    const QMap<QRgb, int> counts = colourCounts(image);
    QStringList parts;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        parts << QStringLiteral("#%1*%2").arg(count.key(), 8, 16, QLatin1Char('0')).arg(*count);
    return parts.join(QLatin1Char(' '));
}

QString describe(const TGraphic& graphic) {
    const QString size = QStringLiteral("%1x%2").arg(graphic.Width()).arg(graphic.Height());
    if (auto bitmap = dynamic_cast<const TBitmap*>(&graphic))
        return QStringLiteral("bitmap %1 %2").arg(size, describedColours(bitmap->image()));
    if (dynamic_cast<const TIcon*>(&graphic))
        return QStringLiteral("icon ") + size;
    auto metafile = dynamic_cast<const TMetafile*>(&graphic);
    return (metafile && metafile->enhanced() ? QStringLiteral("enhanced metafile ")
                                             : QStringLiteral("metafile ")) +
           size;
}

const QStringList pictureFiles = {QStringLiteral("*.bmp"), QStringLiteral("*.ico"),
                                  QStringLiteral("*.wmf"), QStringLiteral("*.emf")};
const QStringList fontFiles = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                               QStringLiteral("*.ttc")};
const QStringList familyFiles = {QStringLiteral("*.txt")};

// The inputs of a folder whose names match, each with the file its outcome is written in.
void addRowsFrom(const QDir& dir, const QStringList& patterns, const QDir& outcomes) {
    for (const QFileInfo& file : dir.entryInfoList(patterns, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(dir.dirName() + QLatin1Char('/') + file.fileName()))
            << file.absoluteFilePath()
            << outcomes.filePath(file.fileName() + QStringLiteral(".expected"));
}

// The regression inputs and every fuzz seed whose name matches.
void addInputRows(const QStringList& patterns) {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QStringList folders = {QFINDTESTDATA("fixtures/regressions"),
                                 QFINDTESTDATA("../fuzz/corpus"),
                                 QFINDTESTDATA("fixtures/seed-outcomes")};
    QVERIFY2(!folders.contains(QString()), "the regression inputs are not found");
    const QDir regressions(folders[0]);
    const QDir seeds(folders[1]);
    const QDir seedOutcomes(folders[2]);
    addRowsFrom(regressions, patterns, regressions);
    for (const QString& reader : seeds.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        addRowsFrom(QDir(seeds.filePath(reader)), patterns, QDir(seedOutcomes.filePath(reader)));
}

void compareWithExpected(const QString& outcome) {
    QFETCH(QString, expected);
    QFile file(expected);
    QVERIFY2(
        file.open(QIODevice::ReadOnly),
        qPrintable(QStringLiteral("no outcome written down in %1 for: %2").arg(expected, outcome)));
    QCOMPARE(outcome.trimmed(), QString::fromUtf8(file.readAll()).trimmed());
}

// The metrics, then the fixed-pitch flags, of faces 0 and 1 (of a collection) and of an instance
// of a variable font's first face.
QString fontOutcome(const QByteArray& bytes) {
    QStringList faces;
    for (const int faceIndex : {0, 1, 0x10000}) {
        const std::optional<FontLineMetrics> metrics = parseFontMetrics(bytes, faceIndex);
        if (!metrics) {
            faces << QStringLiteral("none");
            continue;
        }
        if (metrics->unitsPerEm < 16 || metrics->unitsPerEm > 16384)
            return QStringLiteral("em size out of range: %1").arg(metrics->unitsPerEm);
        faces << QStringLiteral("%1/%2/%3 at 13 px: %4")
                     .arg(metrics->unitsPerEm)
                     .arg(metrics->ascent)
                     .arg(metrics->descent)
                     .arg(lineHeightAt(*metrics, 13).value_or(-1));
    }
    QStringList pitches;
    for (const int faceIndex : {0, 1, 0x10000}) {
        const std::optional<bool> fixed = parseFixedPitch(bytes, faceIndex);
        pitches << (!fixed   ? QStringLiteral("none")
                    : *fixed ? QStringLiteral("yes")
                             : QStringLiteral("no"));
    }
    MemoryFontBytes font(bytes);
    const SfntLayout layout = sfntLayout(font);
    const QString laidOut = layout == SfntLayout::NotSfnt ? QStringLiteral("no sfnt")
                            : layout == SfntLayout::Whole ? QStringLiteral("whole")
                                                          : QStringLiteral("cut short");
    return faces.join(QStringLiteral(", ")) + QStringLiteral("; fixed pitch: ") +
           pitches.join(QStringLiteral(", ")) + QStringLiteral("; faces laid out: ") + laidOut;
}

} // namespace

class TestRegressions : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pictureLoadsOrIsRefused_data() { addInputRows(pictureFiles); }

    void pictureLoadsOrIsRefused() {
        QFETCH(QString, path);
        // The picture holds a graphic already, which a refused file must leave in place.
        const QString previous = m_dir.filePath(QStringLiteral("previous.bmp"));
        writeFile(previous, encoded(solidImage({1, 1}, Qt::blue), "BMP"));
        TPicture picture;
        picture.LoadFromFile(previous);
        const TGraphic* before = picture.Graphic();

        QString outcome;
        try {
            picture.LoadFromFile(path);
            QVERIFY(picture.Graphic() != before);
            QVERIFY(picture.Width() >= 0 && picture.Height() >= 0);
            outcome = describe(*picture.Graphic());
        } catch (const Exception& error) {
            QVERIFY(!error.message().isEmpty());
            QCOMPARE(picture.Graphic(), before);
            QCOMPARE(picture.Width(), 1);
            outcome = error.className() + QStringLiteral(": ") + error.message();
        }
        compareWithExpected(outcome);
    }

    void fontGivesMetricsInRangeOrNone_data() { addInputRows(fontFiles); }

    void fontGivesMetricsInRangeOrNone() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString outcome = fontOutcome(file.readAll());
        QVERIFY2(!outcome.startsWith(QStringLiteral("em size")), qPrintable(outcome));
        compareWithExpected(outcome);
    }

    void familyFileGivesFamiliesOrIsRefused_data() { addInputRows(familyFiles); }

    void familyFileGivesFamiliesOrIsRefused() {
        QFETCH(QString, path);
        QString outcome;
        try {
            const QStringList families = readFamilyFile(path);
            for (const QString& family : families)
                QVERIFY(!family.isEmpty() && family == family.trimmed());
            outcome = QStringLiteral("%1 families: %2")
                          .arg(families.size())
                          .arg(families.join(QStringLiteral(" | ")));
        } catch (const Exception& error) {
            outcome = error.className() + QStringLiteral(": ") +
                      QString(error.message()).replace(path, QStringLiteral("<path>"));
        }
        compareWithExpected(outcome);
    }
};

QTEST_MAIN(TestRegressions)
#include "tst_regressions.moc"
