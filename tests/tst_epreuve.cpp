/*
 * Drives the proof window through the main window and checks what it draws. Each test starts from
 * a fresh AppFixture and opens a proof through proofFor, which sets the main window's sample text
 * before opening. The helpers then read the first block: its shaped glyph ids, a grab of its
 * pixels, or the checkbox, spin box or slider found by an OpenType tag. Glyph lists are compared
 * with hb-shape's output for the same file and face index. drawnBothWays renders one sample
 * through Pango and cairo and again through the outline waterfall, and compares only the rightmost
 * shape of each picture.
 */
#include "AppFixture.h"
#include "Caracteres.h"
#include "Details.h"
#include "Epreuve.h"
#include "FeatureFonts.h"
#include "FileDialogAnswer.h"
#include "FontCatalogue.h"
#include "FontFolderMain.h"
#include "HbShape.h"
#include "RunProgram.h"
#include "SampleFonts.h"
#include "Waterfall.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

// The proof window: opened for a row's family and for the collection, its feature switches and
// axis sliders checked against HarfBuzz's own shaper and by the pixels drawn, its sizes and its
// sheet.

namespace {

// Sets the text first because the proof copies the main window's sample when it opens; an empty
// text leaves the proof on its default text. Returns the main window's pointer to the proof it
// opened.
TFormEpreuve* proofFor(const QString& family, const QString& text) {
    Formprincipal->Edittext->setText(text);
    Formprincipal->openProof({family});
    return Formprincipal->FormEpreuve;
}

// Lists the glyph ids of the first block's waterfall in shaped order, so the result can be
// compared directly with the ids hbShapeGlyphs reports.
QList<uint> drawnGlyphs(const TFormEpreuve& proof) {
    QList<uint> glyphs;
    for (const ShapedGlyph& glyph : proof.View->blocks().front()->waterfall()->glyphs())
        glyphs.append(glyph.glyph);
    return glyphs;
}

// Grabs the first block as an image. Tests compare these images for exact equality to show that a
// control changed the drawing and that undoing it restores the drawing.
QImage drawnBlock(const TFormEpreuve& proof) {
    return proof.View->blocks().front()->grab().toImage();
}

// Stops the whole run with qFatal, rather than failing one test, when no switch carries the tag.
// The switch is returned by value, with its widget pointers.
TFormEpreuve::FeatureSwitch switchOf(const TFormEpreuve& proof, const QByteArray& tag) {
    for (const TFormEpreuve::FeatureSwitch& control : proof.featureSwitches())
        if (control.tag == tag)
            return control;
    qFatal("no switch for %s", tag.constData());
}

// Works the same way as switchOf, returning the slider for an axis tag.
QSlider* sliderOf(const TFormEpreuve& proof, const QByteArray& tag) {
    for (const TFormEpreuve::AxisSlider& control : proof.axisSliders())
        if (control.tag == tag)
            return control.slider;
    qFatal("no slider for %s", tag.constData());
}

// pdftotext -raw writes to standard output through "-". Empty lines are dropped, so callers can
// look for whole lines such as "10 pt a->b".
QStringList textOf(const QString& pdf) {
    QByteArray text;
    run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, &text);
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

// The rightmost shape of a picture drawn dark on light: the columns from its rightmost dark one
// leftwards to the first column with none, and how many dark pixels they hold.
struct Shape {
    int width = 0;
    int ink = 0;
};

// A column counts as dark where any pixel's grey is below 128. For a picture 10 wide with columns
// 8 and 9 light, columns 5 to 7 holding 2, 4 and 3 dark pixels, and column 4 light, the result is
// width 3 and ink 9. A picture with no dark pixel gives width 0 and ink 0.
Shape rightmostShape(const QImage& image) {
    auto darkIn = [&](int x) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    int x = image.width() - 1;
    // Skips the light margin on the right; x ends at -1 when every column is light.
    while (x >= 0 && darkIn(x) == 0)
        --x;
    Shape shape;
    for (; x >= 0 && darkIn(x) > 0; --x) {
        ++shape.width;
        shape.ink += darkIn(x);
    }
    return shape;
}

// A sample as Pango and cairo draw it for the sheet, at one size without a label, and as the
// proof draws it from HarfBuzz's outlines, with its label to the left.
struct DrawnBothWays {
    Shape byCairo;
    Shape byOutlines;
};

// Cairo draws into a picture 600 wide and the outlines into one 800 wide, because the outline
// version puts its label on the left. Measuring only the rightmost shape makes the label and the
// different widths irrelevant.
DrawnBothWays drawnBothWays(const QString& family, TFontStyles style, const QString& text,
                            const QList<AxisSetting>& axes) {
    constexpr int size = 200;
    SampleSettings settings;
    settings.text = text;
    settings.size = size;
    settings.style = style;
    settings.proof.axes = axes;
    const PangoObject<PangoContext> fonts = SampleFonts(style).contextFor(family);
    const QImage byCairo = drawnWaterfall(fonts.get(), settings, 3 * size, 1);

    const std::optional<FontFaceFile> face = rowFace(family, style);
    OutlineFont font(face->path, face->index);
    font.makeUpStyle(style, false);
    font.setAxes(axes);
    const OutlineWaterfall waterfall(font, text, {}, {size}, 1, 4 * size, QFont());
    // The height is the waterfall's own height rounded up, so the last line is never cut off.
    QImage byOutlines(4 * size, qCeil(waterfall.height()), QImage::Format_ARGB32_Premultiplied);
    byOutlines.fill(Qt::white);
    {
        QPainter painter(&byOutlines);
        painter.setRenderHint(QPainter::Antialiasing);
        waterfall.draw(painter, Qt::black);
    }
    return {rightmostShape(byCairo), rightmostShape(byOutlines)};
}

} // namespace

class TestEpreuve : public QObject {
    Q_OBJECT

private slots:
    // The context menu is raised over the third row, so the action must act on that row's family
    // (inter), not on the current row. The main window's font label must stay empty.
    void opensFromTheRowMenu() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        list.Items()->Assign({"DejaVu Sans", firaCode, inter});
        QAction* item = Formprincipal->RowMenu->actions().value(0);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("É&preuve..."));
        const QRect third = list.visualRect(list.viewRowOf(2));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, third.center(),
                                    list.viewport()->mapToGlobal(third.center()));
        QApplication::sendEvent(list.viewport(), &menuEvent);
        QTRY_VERIFY(Formprincipal->RowMenu->isVisible());
        item->trigger();
        // The action was triggered directly rather than clicked in the menu, so the popup is
        // hidden by hand.
        Formprincipal->RowMenu->hide();
        TFormEpreuve* proof = Formprincipal->FormEpreuve;
        QVERIFY(proof && proof->isVisible());
        QCOMPARE(proof->windowTitle(), QStringLiteral("Épreuve"));
        QCOMPARE(proof->families(), QStringList({inter}));
        QCOMPARE(proof->View->blocks().front()->accessibleName(), inter);
        QVERIFY(Formprincipal->FontLabel->text().isEmpty());
    }

    // Later edits in the main window reach an open proof only when the show button is clicked.
    // Pixel (1, 1) proves that the new background is actually painted, not merely stored in the
    // look.
    void takesTheMainWindowsSample() {
        AppFixture app;
        TFormEpreuve* proof = proofFor(inter, QString());
        QCOMPARE(proof->View->look().text, QString::fromUtf16(defaultProofText));
        QCOMPARE(proof->View->look().sizes, defaultWaterfallSizes());
        Formprincipal->Edittext->setText(QStringLiteral("Bonjour"));
        Formprincipal->PanelCoulFond->setColor(Qt::yellow);
        QCOMPARE(proof->View->look().text, QString::fromUtf16(defaultProofText)); // not yet
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(proof->View->look().text, QStringLiteral("Bonjour"));
        QCOMPARE(proof->View->look().backgroundColour, QColor(Qt::yellow));
        QCOMPARE(drawnBlock(*proof).pixelColor(1, 1), QColor(Qt::yellow));
    }

    // With the list empty, the action shows exactly one message box and opens no proof.
    void opensForTheCollection() {
        AppFixture app;
        FormListe->findChild<QAction*>(QStringLiteral("Epreuvedelaliste1"))->trigger();
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.front().text,
                 QStringLiteral("La liste est vide : ajoutez-y des typos pour en voir l'épreuve."));
        QVERIFY(!Formprincipal->FormEpreuve);

        for (const QString& family : {inter, firaCode, QStringLiteral("DejaVu Sans")})
            FormListe->ListBox1->Items()->Add(family);
        FormListe->findChild<QAction*>(QStringLiteral("Epreuvedelaliste1"))->trigger();
        TFormEpreuve* proof = Formprincipal->FormEpreuve;
        QVERIFY(proof);
        proof->resize(1800, 700);
        // The layout follows the resize later, so the test waits until the viewport has room for
        // three blocks 420 wide.
        QTRY_VERIFY(proof->View->viewport()->width() >= 3 * 420);
        const QList<TProofBlock*> blocks = proof->View->blocks();
        QCOMPARE(proof->families(), QStringList({inter, firaCode, "DejaVu Sans"}));
        // Side by side in reading order: the first two on a row, the third after them.
        QCOMPARE(blocks[0]->y(), blocks[1]->y());
        QVERIFY(blocks[0]->x() < blocks[1]->x());
        QVERIFY(blocks[2]->x() > blocks[1]->x() || blocks[2]->y() > blocks[1]->y());
        // The union of their switches and sliders: Inter's axes, Fira Code's and Inter's tags.
        QVERIFY(sliderOf(*proof, "wght"));
        QCOMPARE(switchOf(*proof, "ss01").box->isChecked(), false);
        QCOMPARE(switchOf(*proof, "calt").box->isChecked(), true);

        // A block's own menu opens its family's details and character map.
        const QList<QAction*> commands = blocks[1]->actions();
        QCOMPARE(blocks[1]->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands[0]->text(), QStringLiteral("&Détails..."));
        commands[0]->trigger();
        QVERIFY(FormDetails && FormDetails->isVisible());
        QCOMPARE(FormDetails->valueLabel(QStringLiteral("Famille"))->text(), firaCode);
        QCOMPARE(commands[1]->text(), QStringLiteral("&Table des caractères..."));
        commands[1]->trigger();
        QVERIFY(Formprincipal->FormCaracteres && Formprincipal->FormCaracteres->isVisible());
        QCOMPARE(Formprincipal->FormCaracteres->family(), firaCode);
    }

    // A leading minus turns off a feature that is on by default (calt); a bare tag turns one on.
    void featureSwitches_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("hbFeature"); // hb-shape's syntax for the switch turned over
        QTest::newRow("Fira Code's contextual alternates off")
            << firaCode << "a->b <= c" << QByteArray("calt") << "-calt";
        QTest::newRow("Inter's alternate one on")
            << inter << "a1 G" << QByteArray("cv01") << "cv01";
        QTest::newRow("Inter's tabular figures on")
            << inter << "1111" << QByteArray("tnum") << "tnum";
    }

    // Requires hb-shape to give different glyphs with and without the feature, so that a switch
    // with no effect cannot pass. Clicking the box twice must restore both the glyph list and the
    // exact pixels.
    void featureSwitches() {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QByteArray, tag);
        QFETCH(QString, hbFeature);
        AppFixture app;
        TFormEpreuve* proof = proofFor(family, text);
        const std::optional<FontFaceFile> face = rowFace(family, {});
        QVERIFY(face);
        const QString file = QFile::decodeName(face->path);
        const QList<uint> byDefault = hbShapeGlyphs(file, face->index, QString(), text);
        const QList<uint> turned = hbShapeGlyphs(file, face->index, hbFeature, text);
        QVERIFY(!byDefault.isEmpty());
        QVERIFY(byDefault != turned);

        QCOMPARE(drawnGlyphs(*proof), byDefault);
        const QImage before = drawnBlock(*proof);
        QCheckBox* box = switchOf(*proof, tag).box;
        box->click();
        QCOMPARE(drawnGlyphs(*proof), turned);
        QVERIFY(drawnBlock(*proof) != before);
        box->click();
        QCOMPARE(drawnGlyphs(*proof), byDefault);
        QCOMPARE(drawnBlock(*proof), before);
    }

    // Only a feature with alternates gets a number box; calt has none. Checking cv01 and choosing
    // alternate 1 must reach the sheet's settings as {"cv01", 1}.
    void alternateNumbers() {
        AppFixture app;
        TFormEpreuve* proof = proofFor(firaCode, QStringLiteral("0 a"));
        const TFormEpreuve::FeatureSwitch zero = switchOf(*proof, "cv01");
        QVERIFY(zero.alternate);
        QVERIFY(zero.alternate->maximum() >= 1);
        QVERIFY(!switchOf(*proof, "calt").alternate);
        zero.box->click();
        zero.alternate->setValue(1);
        QCOMPARE(proof->sheetSettings().proof.features, QList<FeatureSetting>({{"cv01", 1}}));
    }

    // The slider works in tenths of the axis: 1000 to 9000 stands for wght 100 to 900, and 4000
    // for the default 400. An axis left untouched is absent from the settings, while 9000 is
    // recorded as wght 900. Setting the same values again must reproduce identical images.
    void axisSliders() {
        AppFixture app;
        TFormEpreuve* proof = proofFor(inter, QStringLiteral("Hamburgefonstiv"));
        QSlider* weight = sliderOf(*proof, "wght");
        QCOMPARE(weight->minimum(), 1000);
        QCOMPARE(weight->maximum(), 9000);
        QCOMPARE(weight->value(), 4000);
        QVERIFY(proof->sheetSettings().proof.axes.isEmpty()); // untouched: each at its default
        weight->setValue(1000);
        const QImage thin = drawnBlock(*proof);
        weight->setValue(9000);
        const QImage black = drawnBlock(*proof);
        QVERIFY(thin != black);
        QCOMPARE(proof->sheetSettings().proof.axes, QList<AxisSetting>({{"wght", 900}}));
        weight->setValue(1000);
        QCOMPARE(drawnBlock(*proof), thin);
        weight->setValue(9000);
        QCOMPARE(drawnBlock(*proof), black);

        // A named instance sets the sliders.
        const int bold = proof->ComboInstances->findText(QStringLiteral("Bold"));
        QVERIFY(bold >= 0);
        proof->ComboInstances->setCurrentIndex(bold);
        // setCurrentIndex does not emit activated, since Qt emits it only for user choices, so the
        // test emits it to run the instance handler. Bold moves the slider to 7000, which is wght
        // 700.
        emit proof->ComboInstances->activated(bold);
        QCOMPARE(weight->value(), 7000);
        QVERIFY(drawnBlock(*proof) != black);
    }

    // Outlines are filled as FreeType fills them (the overlapping contours of a variable font's
    // glyph as one, not with holes where they cross), and a style the face lacks is made up as
    // FreeType makes it up for cairo and for Qt.
    void drawsAsCairoDoes_data() {
        // The style travels as an int cast from TFontStyles. The axes use the text form parsed by
        // parseAxes, for example "wght=900".
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("axes");
        QTest::addColumn<QString>("text");
        const QString serif = QStringLiteral("Liberation Serif");
        QTest::newRow("Inter's black, overlapping contours") << inter << 0 << "wght=900"
                                                             << "4";
        QTest::newRow("a regular face") << serif << 0 << ""
                                        << "H";
        QTest::newRow("bold made up") << serif << int(fsBold) << ""
                                      << "H";
        QTest::newRow("italic made up") << serif << int(fsItalic) << ""
                                        << "H";
    }

    // Needs more than 1000 dark pixels from cairo so the comparison means something. The ink must
    // then agree within a fiftieth: for 5000 dark pixels the outlines may differ by at most 99.
    // The widths must agree within 2 pixels.
    void drawsAsCairoDoes() {
        QFETCH(QString, family);
        QFETCH(int, style);
        QFETCH(QString, axes);
        QFETCH(QString, text);
        AppFixture app;
        QString error;
        const DrawnBothWays drawn =
            drawnBothWays(family, TFontStyles(style), text, *parseAxes(axes, &error));
        QVERIFY(drawn.byCairo.ink > 1000);
        QVERIFY2(qAbs(drawn.byOutlines.ink - drawn.byCairo.ink) < drawn.byCairo.ink / 50,
                 qPrintable(QStringLiteral("%1 dark pixels, cairo %2")
                                .arg(drawn.byOutlines.ink)
                                .arg(drawn.byCairo.ink)));
        QVERIFY2(qAbs(drawn.byOutlines.width - drawn.byCairo.width) <= 2,
                 qPrintable(QStringLiteral("%1 pixels wide, cairo %2")
                                .arg(drawn.byOutlines.width)
                                .arg(drawn.byCairo.width)));
    }

    // An invalid list such as "12, 400" shows the parser's own error text and keeps the sizes
    // already in use. A valid list hides the error again.
    void sizes() {
        AppFixture app;
        TFormEpreuve* proof = proofFor(inter, QStringLiteral("Abc"));
        QCOMPARE(proof->EditTailles->text(), QStringLiteral("8, 10, 12, 14, 18, 24, 36, 48, 72"));
        proof->EditTailles->setText(QStringLiteral("12, 400"));
        emit proof->EditTailles->editingFinished();
        QString error;
        QVERIFY(!parseWaterfallSizes(QStringLiteral("12, 400"), &error));
        QCOMPARE(proof->LabelErreurTailles->text(), error);
        QVERIFY(!proof->LabelErreurTailles->isHidden());
        QCOMPARE(proof->View->look().sizes, defaultWaterfallSizes());

        proof->EditTailles->setText(QStringLiteral("12, 30"));
        emit proof->EditTailles->editingFinished();
        QVERIFY(proof->LabelErreurTailles->isHidden());
        QCOMPARE(proof->View->look().sizes, QList<int>({12, 30}));
        QStringList labels;
        // Only lines that carry a label are counted, so one label per size is expected, in the
        // order given.
        for (const OutlineWaterfall::Line& line :
             proof->View->blocks().front()->waterfall()->lines())
            if (!line.label.isEmpty())
                labels.append(line.label);
        QCOMPARE(labels, QStringList({"12 pt", "30 pt"}));
    }

    // A size is drawn the same whatever other sizes share its waterfall, even where a larger one
    // wraps the text and a smaller one does not.
    void aSizeDrawsAloneAsAmongOthers() {
        const std::optional<FontFaceFile> face = rowFace(inter, {});
        QVERIFY(face);
        const OutlineFont font(face->path, face->index);
        const QString text = QStringLiteral("Hamburgefonstiv");
        constexpr int width = 400; // 72 pixels an em wraps the text, 12 does not
        const auto drawn = [&](const QList<int>& sizes, int height) {
            const OutlineWaterfall waterfall(font, text, {}, sizes, 1, width, QFont());
            QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            waterfall.draw(painter, Qt::black);
            return image;
        };
        const OutlineWaterfall alone(font, text, {}, {12}, 1, width, QFont());
        const OutlineWaterfall both(font, text, {}, {12, 72}, 1, width, QFont());
        QCOMPARE(alone.lines().size(), 1);
        QVERIFY(both.lines().size() > 2);
        // Both pictures use the height of the 12-only waterfall, so the 72 pt lines fall outside
        // the picture and only the 12 pt line is compared, pixel for pixel.
        const int height = qCeil(alone.height());
        QCOMPARE(drawn({12, 72}, height), drawn({12}, height));
    }

    // The file dialog is answered with a path in a temporary folder, and the dialog must be a save
    // dialog. The PDF's text must name calt as turned off and hold only the chosen sizes; the
    // absence of a 12 pt line shows the default sizes were not exported.
    void exportsItsView() {
        AppFixture app;
        QTemporaryDir folder;
        TFormEpreuve* proof = proofFor(firaCode, QStringLiteral("a->b"));
        proof->EditTailles->setText(QStringLiteral("10, 20"));
        emit proof->EditTailles->editingFinished();
        switchOf(*proof, "calt").box->click();
        const QString pdf = folder.filePath(QStringLiteral("épreuve.pdf"));
        FileDialogAnswer answer(pdf);
        proof->ButtonExporter->click();
        QCOMPARE(answer.acceptMode, QFileDialog::AcceptSave);
        const QStringList text = textOf(pdf);
        QVERIFY2(text.join(u'\n').contains(QStringLiteral("fonctionnalités -calt")),
                 qPrintable(text.join(u'\n')));
        QVERIFY(text.contains(QStringLiteral("10 pt a->b")));
        QVERIFY(text.contains(QStringLiteral("20 pt a->b")));
        QVERIFY(!text.contains(QStringLiteral("12 pt a->b")));
    }
};

GLYPHORA_TEST_MAIN_WITH_FONTS(TestEpreuve, addFeatureFonts)
#include "tst_epreuve.moc"
