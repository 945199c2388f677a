#include "AppFixture.h"
#include "Exceptions.h"
#include "FontFolderMain.h"
#include "Gauge.h"
#include "Image.h"
#include "Pixels.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

// The program under loads far beyond everyday use: a huge collection, a huge sample text, font
// names that are hard to quote, font files that are broken, and the smallest and largest pictures.
// main() first builds a font folder of good, renamed and broken files and points fontconfig at it.

namespace {

const QString fontSource = QStringLiteral("/usr/share/fonts/truetype/");
const QString monoSource = fontSource + QStringLiteral("liberation/LiberationMono-Regular.ttf");

// Families made by renaming a copy of Liberation Mono: each must be listed, measured and drawn
// exactly as Liberation Mono itself.
const QStringList unusualFamilies = {
    QStringLiteral("Glyphora Spaced  Out Family"),
    QStringLiteral("Glyphora \"Double\" Quotes"),
    QStringLiteral("Glyphora 'Single' Quotes"),
    QStringLiteral("\"Glyphora Fully Quoted\""),
    QStringLiteral("Glyphora [Square] (Round) {Curly}"),
    QStringLiteral("Glyphora <Angle> & Ampersand"),
    QStringLiteral("Glyphora, Comma; Semicolon"),
    QStringLiteral("Glyphora Ünïcødé Façade"),
    QStringLiteral("Глифора Кириллица"),
    QStringLiteral("グリフォラ 日本語"),
    QStringLiteral("غليفورا عربي"),
};

// The good files the folder holds, one of them a valid font under the other extension.
const QStringList goodFamilies = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"),
                                  QStringLiteral("Liberation Mono")};

const QString renameScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
source = sys.argv[1]
for number, (target, family) in enumerate(zip(sys.argv[2::2], sys.argv[3::2])):
    font = TTFont(source)
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (1, 4, 6, 16, 17)]
    for name_id, value in ((1, family), (4, family), (6, "GlyphoraRenamed%d" % number)):
        names.setName(value, name_id, 3, 1, 0x409)
    font.save(target)
)");

void writeRenamedFonts(const QString& folder) {
    QStringList arguments{QStringLiteral("-c"), renameScript, monoSource};
    for (int i = 0; i < unusualFamilies.size(); ++i)
        arguments << folder + QStringLiteral("/renamed-%1.ttf").arg(i) << unusualFamilies[i];
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        qFatal("python3-fonttools could not rename the test fonts");
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(20240501);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Files fontconfig may refuse, or accept and then fail to read glyphs from.
void writeBrokenFonts(const QString& folder) {
    const QByteArray serif = contentOf(fontSource + QStringLiteral("dejavu/DejaVuSerif.ttf"));
    if (serif.isEmpty())
        qFatal("cannot read DejaVu Serif");
    writeFile(folder + QStringLiteral("/zero-bytes.ttf"), QByteArray(""));
    writeFile(folder + QStringLiteral("/directory-cut.ttf"), serif.left(64));
    writeFile(folder + QStringLiteral("/glyphs-cut.ttf"), serif.left(serif.size() * 3 / 5));
    writeFile(folder + QStringLiteral("/random.otf"), randomBytes(40000));
    writeFile(folder + QStringLiteral("/random.ttf"), randomBytes(12));
    writeFile(folder + QStringLiteral("/picture.ttf"), QByteArray("BM") + randomBytes(2000));
}

void writeGoodFonts(const QString& folder) {
    QFile::copy(fontSource + QStringLiteral("dejavu/DejaVuSans.ttf"),
                folder + QStringLiteral("/DejaVuSans.ttf"));
    QFile::copy(fontSource + QStringLiteral("dejavu/DejaVuSansMono.ttf"),
                folder + QStringLiteral("/valid-font-renamed.otf"));
    QFile::copy(monoSource, folder + QStringLiteral("/LiberationMono-Regular.ttf"));
}

QString prepareFontFolder(const QTemporaryDir& dir) {
    const QString fonts = dir.filePath(QStringLiteral("fonts"));
    if (!QDir().mkpath(fonts))
        qFatal("cannot create the test font folder");
    writeGoodFonts(fonts);
    writeRenamedFonts(fonts);
    writeBrokenFonts(fonts);
    return QStringLiteral("<dir>%1</dir>\n<alias><family>sans-serif</family><prefer>"
                          "<family>DejaVu Sans</family></prefer></alias>\n")
        .arg(fonts.toHtmlEscaped());
}

TListBox& fontList() {
    return *Formprincipal->ListBox1;
}

QStringList shownNames() {
    return fontList().Items()->toStringList();
}

int rowOf(const QString& name) {
    return int(shownNames().indexOf(name));
}

// What the list's viewport shows of a row, drawn by the list itself.
QImage shownRow(int row) {
    TListBox& list = fontList();
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index, QAbstractItemView::PositionAtTop);
    return list.viewport()->grab(list.visualRect(index)).toImage();
}

// A bitmap whose every pixel has palette entry 0, in the given colour. At 8 bits it is stored with
// run lengths whose only code is "end of bitmap", so a few bytes make any size; at 1 bit it holds
// every row.
QByteArray solidBitmap(quint32 width, quint32 height, quint16 bits, QRgb colour) {
    const bool runLengths = bits == 8;
    const quint32 pixelOffset = 14 + 40 + 4;
    const quint64 pixelBytes = runLengths ? 2 : quint64((width + 31) / 32 * 4) * height;
    const qsizetype fileSize = qsizetype(pixelOffset + pixelBytes);
    LittleEndianFields file;
    file.bytes("BM").u32(quint32(fileSize)).u32(0).u32(pixelOffset);
    file.u32(40).u32(width).u32(height).u16(1).u16(bits).u32(runLengths ? 1 : 0);
    file.padTo(46).u32(1).padTo(54).u32(colour & 0xffffff); // one colour
    // At 8 bits the pixels are one run-length code: end of bitmap.
    file.bytes(runLengths ? QByteArray("\0\1", 2) : QByteArray()).padTo(fileSize);
    return file.data();
}

void addPictureColumns() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");
}

} // namespace

class TestStress : public QObject {
    Q_OBJECT

    QTemporaryDir m_pictures;

    // The bitmap that the current row of a picture table describes, written to a file.
    QString bitmapOfRow(QRgb colour) {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bits);
        const QString path = m_pictures.filePath(QStringLiteral("solid.bmp"));
        writeFile(path, solidBitmap(quint32(width), quint32(height), quint16(bits), colour));
        return path;
    }

private slots:
    void collectionOfTwentyThousandNamesInSelectionMode() {
        AppFixture app;
        QStringList names;
        for (int i = 0; i < 20000; ++i)
            names << (i % 2 ? goodFamilies[i % goodFamilies.size()]
                            : QStringLiteral("Collected family %1").arg(i));
        for (const QString& name : names)
            FormListe->ListBox1->Items()->Add(name);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(shownNames(), names);
        QCOMPARE(Formprincipal->ProgressBar1->MaxValue(), 19999);
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 0);
        QVERIFY(app.boxes.isEmpty());
    }

    void hundredThousandCharacterSampleIsDrawnInEveryVisibleRow() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QString sample;
        while (sample.size() < 100000)
            sample += QStringLiteral("Glyphora Wg 0123456789 ");
        sample.truncate(100000);
        const int shortSample = 200; // already wider than any row
        Formprincipal->Edittext->setText(sample.left(shortSample));
        const QImage shortRow = shownRow(1);
        Formprincipal->Edittext->setText(sample);
        QCOMPARE(Formprincipal->Edittext->text().size(), sample.size());
        TListBox& list = fontList();
        list.scrollToTop();
        // The first visible row not drawn yet, or an empty name once all are: a face found slow
        // to draw (as any is under the sanitizers with such a sample) is drawn on the worker, its
        // row showing its background until the picture is ready.
        const auto firstRowNotDrawn = [&] {
            const QImage viewport = list.viewport()->grab().toImage();
            for (int row = 0; row < list.Items()->Count(); ++row) {
                const QRect rect = list.visualRect(list.model()->index(row, 0));
                if (rect.bottom() >= list.viewport()->height())
                    break;
                if (!hasColour(viewport.copy(rect), Qt::black))
                    return shownNames()[row];
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(firstRowNotDrawn(), QString(), 60000);
        QCOMPARE(shownRow(1), shortRow);
    }

    void installedFamiliesBesideBrokenFiles() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        for (const QString& family : goodFamilies + unusualFamilies)
            QVERIFY2(shownNames().contains(family), qPrintable(family));
        Formprincipal->Edittext->setText(QStringLiteral("Wg Hamburgefonstiv 0123"));
        for (int row = 0; row < fontList().Items()->Count(); ++row)
            QVERIFY2(hasColour(shownRow(row), Qt::black), qPrintable(shownNames()[row]));
        QVERIFY(app.boxes.isEmpty());
    }

    void unusualFamilyNameShowsItsOwnFace_data() {
        QTest::addColumn<QString>("family");
        for (const QString& family : unusualFamilies)
            QTest::newRow(qPrintable(family)) << family;
    }

    void unusualFamilyNameShowsItsOwnFace() {
        QFETCH(QString, family);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Edittext->setText(QStringLiteral("Wg Hamburgefonstiv 0123"));
        const int row = rowOf(family);
        QVERIFY(row >= 0);
        QEXPECT_FAIL("Glyphora [Square] (Round) {Curly}",
                     "Qt reads what a family name holds in brackets as a foundry", Abort);
        QCOMPARE(shownRow(row), shownRow(rowOf(QStringLiteral("Liberation Mono"))));
        FormListe->ListBox1->Items()->Add(family);
        FormListe->ListBox1->Items()->Add(QStringLiteral("Liberation Mono"));
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(shownNames(), (QStringList{family, QStringLiteral("Liberation Mono")}));
        QCOMPARE(shownRow(0), shownRow(1));
    }

    void namesMatchingNoFamilyAreMeasuredAndDrawn_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "  No   Such  Family  ";
        QTest::newRow("quotes") << "\"No Such\" 'Family'";
        QTest::newRow("brackets") << "[No] (Such) {Family} <Here>";
        QTest::newRow("non-Latin") << "Нет такого 字体 خط";
        QTest::newRow("control characters") << "No\tSuch\nFamily";
        QTest::newRow("empty") << "";
    }

    void namesMatchingNoFamilyAreMeasuredAndDrawn() {
        QFETCH(QString, name);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Edittext->setText(QStringLiteral("Wg Hamburgefonstiv 0123"));
        FormListe->ListBox1->Items()->Add(name);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(shownNames(), QStringList{name});
        QVERIFY(fontList().Items()->rowHeight(0) > Formprincipal->TrackBarTaille->value() + 2);
        QVERIFY(hasColour(shownRow(0), Qt::black));
    }

    // A name is one family: it never stands for the families it seems to list or quote.
    void nameIsNotReadAsOtherFamilies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("comma list") << "Liberation Mono, DejaVu Sans"
                                    << "Liberation Mono";
        QTest::newRow("quoted family") << "\"Liberation Mono\""
                                       << "Liberation Mono";
    }

    void nameIsNotReadAsOtherFamilies() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Edittext->setText(QStringLiteral("Wg Hamburgefonstiv 0123"));
        FormListe->ListBox1->Items()->Add(name);
        FormListe->ListBox1->Items()->Add(family);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ButtonvisualiserClick();
        QVERIFY(shownRow(0) != shownRow(1));
    }

    void picturesOfSmallestAndLargestSize_data() {
        addPictureColumns();
        QTest::newRow("1 x 1") << 1 << 1 << 8;
        QTest::newRow("8192 x 4096 at 8 bits, the most pixels") << 8192 << 4096 << 8;
        QTest::newRow("8192 x 4096 at 1 bit, the most pixels") << 8192 << 4096 << 1;
        QTest::newRow("the widest") << 33554432 << 1 << 8;
        QTest::newRow("the tallest") << 1 << 33554432 << 8;
    }

    void picturesOfSmallestAndLargestSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Edittext->clear();
        const int heightWithoutPicture = fontList().Items()->rowHeight(0);
        const QRgb green = qRgb(0, 200, 0);
        Formprincipal->Image1->loadPicture(bitmapOfRow(green));
        QCOMPARE(Formprincipal->Image1->Picture().Width(), width);
        QCOMPARE(Formprincipal->Image1->Picture().Height(), height);
        // Rows are as tall as the picture's box, which cannot grow past Qt's largest widget.
        QCOMPARE(Formprincipal->Image1->height(), qMin(height, QWIDGETSIZE_MAX));
        Formprincipal->ButtonvisualiserClick();
        const int size = Formprincipal->TrackBarTaille->value();
        QCOMPARE(fontList().Items()->rowHeight(0),
                 qMax(heightWithoutPicture, Formprincipal->Image1->height() + size + 2));
        // The picture is drawn 2 pixels in from the row's top-left corner, over the background
        // (the grabbed row holds the screen's device pixels).
        const QImage row = shownRow(0);
        const auto pixel = [&row](int x, int y) {
            const qreal ratio = row.devicePixelRatio();
            return row.pixel(qMin(qRound(x * ratio), row.width() - 1),
                             qMin(qRound(y * ratio), row.height() - 1));
        };
        QCOMPARE(pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(pixel(2, 2), green);
        QCOMPARE(pixel(width + 1, height + 1), green);
    }

    void picturesPastTheLargestAreRefused_data() {
        addPictureColumns();
        QTest::newRow("one row more at 8 bits") << 8192 << 4097 << 8;
        QTest::newRow("one row more at 1 bit") << 8192 << 4097 << 1;
        QTest::newRow("one column more at 1 bit") << 8193 << 4096 << 1;
        QTest::newRow("wider than the widest") << 33554433 << 1 << 8;
    }

    void picturesPastTheLargestAreRefused() {
        TImage image;
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, image.loadPicture(bitmapOfRow(0)));
        QVERIFY(image.Picture().Graphic() == nullptr);
    }
};

GLYPHORA_TEST_MAIN_WITH_FONTS(TestStress, prepareFontFolder)
#include "tst_stress.moc"
