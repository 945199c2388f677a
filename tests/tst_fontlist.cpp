#include "AppFixture.h"
#include "FontCatalogue.h"
#include "Gauge.h"
#include "HeavyFont.h"
#include "Pixels.h"
#include "SameRows.h"
#include "Screen.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString plainText =
    QStringLiteral("il n'y a pas de police installer sur votre PC, attendez la "
                   "prochaine version de glyphora pour selectionner un "
                   "repertoire pour les police");

// Paints one row the way the list does, into an image of the row's size.
QImage paintRow(TListBox& list, int row, bool selected) {
    const int height = list.Items()->rowHeight(row);
    QImage image = solidImage({300, height}, Qt::gray);
    QPainter painter(&image);
    list.paintRow(&painter, QRect(0, 0, image.width(), height), row, selected, false);
    return image;
}

QPoint rowCentre(TListBox& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).center();
}

int rowsInView(TListBox& list) {
    const int first = list.indexAt(QPoint(0, 0)).row();
    const QModelIndex last = list.indexAt(QPoint(0, list.viewport()->height() - 1));
    return (last.isValid() ? last.row() : list.Items()->Count() - 1) - first + 1;
}

} // namespace

class TestFontList : public QObject {
    Q_OBJECT
private slots:
    void startsWithInstalledFonts() {
        AppFixture app;
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), Screen->Fonts);
        QVERIFY(Formprincipal->FontLabel->text().isEmpty());
        QVERIFY(Formprincipal->Edittext->text().isEmpty());
        QCOMPARE(Formprincipal->ListBox1->ItemIndex(), -1);
    }

    void measuredHeightIsQtLineHeight() {
        // The cached measuring must give what Qt's own metrics give for every installed family.
        for (const QString& family : enumerateInstalledFamilies())
            for (TFontStyles style : {TFontStyles(), TFontStyles(fsBold | fsItalic)})
                QCOMPARE(fontLineHeight(family, 30, style),
                         QFontMetrics(makeFont(family, 30, style)).height());
    }

    void rowHeight_data() {
        QTest::addColumn<int>("pictureOffset"); // picture height minus the row's "Wg" height
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("no picture") << 0 << false;
        QTest::newRow("shorter picture") << -5 << true;
        QTest::newRow("picture as tall as the text") << 0 << true;
        QTest::newRow("taller picture") << 20 << true;
    }
    void rowHeight() {
        QFETCH(int, pictureOffset);
        QFETCH(bool, withPicture);
        AppFixture app;
        QTemporaryDir dir;
        const QString family = QStringLiteral("DejaVu Serif");
        const int textHeight = QFontMetrics(makeFont(family, 30, {})).height();
        const int pictureHeight = textHeight + pictureOffset;
        if (withPicture)
            Formprincipal->Image1->loadPicture(writeBitmap(dir, 12, pictureHeight, Qt::green));
        QCOMPARE(Formprincipal->Image1->height(), withPicture ? pictureHeight : 49);

        Formprincipal->ListBox1->Items()->Assign({family});
        const int expected = qMax(textHeight, withPicture ? pictureHeight : 0) + 30 + 2;
        QCOMPARE(Formprincipal->ListBox1->Items()->rowHeight(0), expected);
    }

    void sizeChangeKeepsHeightsUntilVisualiser() {
        AppFixture app;
        TListBox& list = *Formprincipal->ListBox1;
        const int before = list.Items()->rowHeight(1);
        Formprincipal->TrackBarTaille->setValue(10);
        QCOMPARE(list.Items()->rowHeight(1), before);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(list.Items()->rowHeight(1),
                 QFontMetrics(makeFont(list.Items()->Strings(1), 10, {})).height() + 10 + 2);
    }

    // Emptied and filled again, the list shows its first row at the top.
    void visualiserShowsTheFirstRowAtTheTop() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        list.scrollToBottom();
        QVERIFY(list.verticalScrollBar()->value() > 0);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QCOMPARE(list.indexAt(QPoint(5, 5)).row(), 0);
    }

    // Rows shown from their prepared pictures, made on this thread or on the worker, hold the very
    // pixels that painting them straight onto the list gives, whatever the settings and the
    // screen's pixel ratio (the unit also runs at 1.5 and 2).
    void preparedRowsMatchPaintedRows_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("sample");
        const QString sample = QStringLiteral("Portez ce vieux whisky au juge blond");
        QTest::newRow("30 pt") << 30 << TFontStyles() << QColor(Qt::black) << QColor(Qt::white)
                               << false << -1 << sample;
        QTest::newRow("10 pt bold italic")
            << 10 << TFontStyles(fsBold | fsItalic) << QColor(Qt::black) << QColor(Qt::white)
            << false << -1 << sample;
        QTest::newRow("70 pt italic, colours") << 70 << TFontStyles(fsItalic) << QColor(200, 0, 40)
                                               << QColor(250, 240, 120) << false << -1 << sample;
        QTest::newRow("a picture") << 12 << TFontStyles(fsBold) << QColor(0, 0, 160)
                                   << QColor(Qt::white) << true << -1 << sample;
        QTest::newRow("a selected row with the focus")
            << 16 << TFontStyles() << QColor(Qt::black) << QColor(220, 255, 220) << false << 1
            << sample;
        QTest::newRow("no sample") << 30 << TFontStyles() << QColor(Qt::black) << QColor(10, 20, 30)
                                   << false << -1 << QString();
        QTest::newRow("a sample wider than the row")
            << 50 << TFontStyles() << QColor(Qt::black) << QColor(Qt::white) << true << -1
            << sample + sample;
    }
    void preparedRowsMatchPaintedRows() {
        QFETCH(int, size);
        QFETCH(TFontStyles, style);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(bool, picture);
        QFETCH(int, selected);
        QFETCH(QString, sample);
        AppFixture app;
        QTemporaryDir dir;
        Formprincipal->TrackBarTaille->setValue(size);
        Formprincipal->setSampleStyle(style);
        Formprincipal->PanelCouleur->setColor(text);
        Formprincipal->PanelCoulFond->setColor(background);
        Formprincipal->Edittext->setText(sample);
        if (picture)
            Formprincipal->Image1->loadPicture(writeBitmap(dir, 14, 40, QColor(0, 140, 0)));
        Formprincipal->ButtonvisualiserClick();
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        if (selected >= 0) {
            list.setItemIndex(selected);
            list.setFocus();
        }
        const auto shown = [&](bool prepared) {
            list.setPreparedRows(prepared);
            return list.viewport()->grab().toImage();
        };
        const bool outlines = drawnAsOutlines(size, style, list.devicePixelRatio());
        const QImage painted = shown(false);
        QVERIFY(sameRows(shown(true), painted, outlines)); // pictures made on this thread
        // Once the view has moved, the rows of the next page are prepared on the worker.
        list.verticalScrollBar()->setValue(1);
        list.verticalScrollBar()->setValue(0);
        QVERIFY(sameRows(shown(true), painted, outlines));
        list.waitForPreparedRows();
        const int drawnHere = list.pictureCounts().drawnWhenShown;
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->pageStep());
        const QImage preparedNext = shown(true);
        QCOMPARE(list.pictureCounts().drawnWhenShown, drawnHere); // every row came ready
        QVERIFY(sameRows(preparedNext, shown(false), outlines));
    }

    // A setting changed while the worker draws the rows of the next page (their pictures, of the
    // older setting, come in after the change) shows on every row of that page.
    void settingChangedWhilePreparingShows_data() {
        QTest::addColumn<QString>("setting");
        for (const char* setting : {"text colour", "background colour", "sample", "style"})
            QTest::newRow(setting) << QString::fromLatin1(setting);
    }
    void settingChangedWhilePreparingShows() {
        QFETCH(QString, setting);
        AppFixture app;
        Formprincipal->TrackBarTaille->setValue(30);
        Formprincipal->Edittext->setText(QStringLiteral("Portez ce vieux whisky"));
        Formprincipal->ButtonvisualiserClick();
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        list.verticalScrollBar()->setValue(1);
        list.viewport()->grab(); // the paint after a move has the next page prepared
        const int drawnOnWorker = list.pictureCounts().drawnOnWorker;
        if (setting == QLatin1String("text colour"))
            Formprincipal->PanelCouleur->setColor(QColor(200, 0, 40));
        else if (setting == QLatin1String("background colour"))
            Formprincipal->PanelCoulFond->setColor(QColor(250, 240, 120));
        else if (setting == QLatin1String("sample"))
            Formprincipal->Edittext->setText(QStringLiteral("Hamburgefonstiv"));
        else
            Formprincipal->setSampleStyle(fsBold);
        list.waitForPreparedRows();
        QVERIFY(list.pictureCounts().drawnOnWorker > drawnOnWorker);
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->pageStep());
        // On a loaded machine a row can take long enough to find its face slow: it is then shown
        // once the worker has drawn it.
        list.viewport()->grab();
        list.waitForPreparedRows();
        const QImage shown = list.viewport()->grab().toImage();
        list.setPreparedRows(false);
        QVERIFY(
            sameRows(shown, list.viewport()->grab().toImage(),
                     drawnAsOutlines(30, Formprincipal->sampleStyle(), list.devicePixelRatio())));
    }

    // A change of setting shows at once: no row is shown from a picture of older settings.
    void preparedRowsFollowTheSettings() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        Formprincipal->Edittext->setText(QStringLiteral("WWWW"));
        list.verticalScrollBar()->setValue(1);
        list.viewport()->grab();
        list.waitForPreparedRows();
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            Formprincipal->PanelCouleur->setColor(colour);
            const QImage shown = list.viewport()->grab().toImage();
            QVERIFY(pixelsOfColour(shown, colour) > 0);
        }
        Formprincipal->Edittext->setText(QString());
        QCOMPARE(pixelsOfColour(list.viewport()->grab().toImage(), Qt::blue), 0);
    }

    // The rows around the view are prepared once after a move: a paint that follows no move (a
    // change of colour) records only the rows it shows.
    void onlyAMovePreparesRows() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        Formprincipal->Edittext->setText(QStringLiteral("Wg"));
        int recorded = 0;
        const auto drawRow = list.OnDrawItem;
        list.OnDrawItem = [&](int index, const QRect& rect, TOwnerDrawState state) {
            ++recorded;
            drawRow(index, rect, state);
        };
        list.verticalScrollBar()->setValue(1);
        list.viewport()->grab();
        QVERIFY(recorded > rowsInView(list));
        list.waitForPreparedRows();
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            recorded = 0;
            Formprincipal->PanelCouleur->setColor(colour);
            list.viewport()->grab();
            QCOMPARE(recorded, rowsInView(list));
        }
    }

    // A row made tall by a tall background picture is drawn as a picture once and kept, and
    // leaves no surface of its size behind; one too large to keep is painted onto the list,
    // without a picture.
    void tallRows_data() {
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<bool>("drawnAsPicture");
        QTest::newRow("tall") << 1100 << true;
        QTest::newRow("too large to keep") << 32000 << false;
    }
    void tallRows() {
        QFETCH(int, pictureHeight);
        QFETCH(bool, drawnAsPicture);
        AppFixture app;
        QTemporaryDir dir;
        Formprincipal->TrackBarTaille->setValue(12);
        Formprincipal->Edittext->setText(QStringLiteral("Portez ce vieux whisky"));
        Formprincipal->Image1->loadPicture(writeBitmap(dir, 14, pictureHeight, Qt::green));
        Formprincipal->ButtonvisualiserClick();
        TListBox& list = *Formprincipal->ListBox1;
        const TListBox::PictureCounts before = list.pictureCounts();
        QVERIFY(app.showMainWindow());
        const QImage shown = list.viewport()->grab().toImage();
        QCOMPARE(list.pictureCounts().drawnWhenShown - before.drawnWhenShown,
                 drawnAsPicture ? rowsInView(list) : 0);
        QCOMPARE(list.viewport()->grab().toImage(), shown);
        QCOMPARE(list.pictureCounts().drawnWhenShown - before.drawnWhenShown,
                 drawnAsPicture ? rowsInView(list) : 0);
        const QSize row =
            list.visualRect(list.model()->index(0, 0)).size() * list.devicePixelRatio();
        QVERIFY(RowDrawing::threadSurfaceBytes() <
                qsizetype(row.width()) * row.height() * qsizetype(sizeof(QRgb)));
        list.setPreparedRows(false);
        QCOMPARE(list.viewport()->grab().toImage(), shown);
    }

    // A font found slow to draw (here one whose every glyph is an outline of 12,000 points, at
    // 70 points) is drawn on the worker only: once found, its row shows its background until the
    // worker's picture of it is ready, while the other rows are drawn at once.
    void slowFontIsDrawnOnTheWorker() {
        const QString heavy = QStringLiteral("Glyphora Heavy");
        const HeavyFont font(heavy, slowFontCorners);
        QVERIFY(font.added());
        AppFixture app;
        for (const QString& family : {heavy, QStringLiteral("DejaVu Sans")})
            FormListe->ListBox1->Items()->Add(family);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->TrackBarTaille->setValue(70);
        Formprincipal->Edittext->setText(QStringLiteral("Portez ce vieux"));
        Formprincipal->ButtonvisualiserClick();
        TListBox& list = *Formprincipal->ListBox1;
        QVERIFY(app.showMainWindow());
        list.viewport()->grab(); // the first picture of the heavy row finds its font slow
        const int drawnHere = list.pictureCounts().drawnWhenShown;

        Formprincipal->Edittext->setText(QStringLiteral("Hamburgefonstiv"));
        const QImage shown = list.viewport()->grab().toImage();
        QCOMPARE(list.pictureCounts().drawnWhenShown, drawnHere + 1);
        const QRect heavyRow = list.visualRect(list.model()->index(0, 0));
        const QImage background = shown.copy(QRect(heavyRow.topLeft() * shown.devicePixelRatio(),
                                                   heavyRow.size() * shown.devicePixelRatio()));
        QCOMPARE(pixelsOfColour(background, Qt::white), background.width() * background.height());

        list.waitForPreparedRows();
        const QImage ready = list.viewport()->grab().toImage();
        list.setPreparedRows(false);
        QVERIFY(sameRows(ready, list.viewport()->grab().toImage(),
                         drawnAsOutlines(70, {}, list.devicePixelRatio())));
    }

    // Below the last row the list shows its own colour, whatever the rows showed there before.
    void belowTheLastRowIsTheListColour_data() {
        QTest::addColumn<QStringList>("collection");
        QTest::newRow("one row") << QStringList{QStringLiteral("DejaVu Sans")};
        QTest::newRow("no row") << QStringList{};
    }
    void belowTheLastRowIsTheListColour() {
        QFETCH(QStringList, collection);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        Formprincipal->PanelCoulFond->setColor(QColor(40, 60, 200));
        Formprincipal->Edittext->setText(QStringLiteral("Wg"));
        list.verticalScrollBar()->setValue(2);
        list.viewport()->grab();
        for (const QString& name : collection)
            FormListe->ListBox1->Items()->Add(name);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->Buttonvisualiser->click();
        const QImage shown = list.viewport()->grab().toImage();
        const int rowsBottom = collection.isEmpty()
                                   ? 0
                                   : qRound(list.Items()->rowHeight(0) * shown.devicePixelRatio());
        const QImage below = shown.copy(0, rowsBottom, shown.width(), shown.height() - rowsBottom);
        QCOMPARE(pixelsOfColour(below, list.palette().color(QPalette::Base)),
                 below.width() * below.height());
    }

    void paintsSampleOverBackground() {
        AppFixture app;
        QTemporaryDir dir;
        const QColor background(200, 30, 30), text(0, 0, 220), picture(0, 160, 0);
        Formprincipal->PanelCoulFond->setColor(background);
        Formprincipal->PanelCouleur->setColor(text);
        Formprincipal->Edittext->setText(QStringLiteral("WWW"));
        Formprincipal->Image1->loadPicture(writeBitmap(dir, 10, 10, picture));
        TListBox& list = *Formprincipal->ListBox1;
        list.setItemIndex(1);

        // A selected row looks like any other: the highlight the list prepared is replaced.
        const QImage row = paintRow(list, 1, true);
        const QColor highlight = list.palette().color(QPalette::Highlight);
        QCOMPARE(pixelsOfColour(row, highlight), 0);
        QCOMPARE(row.pixelColor(row.width() - 1, row.height() - 1), background);
        QCOMPARE(row.pixelColor(0, 0), background);
        QCOMPARE(row.pixelColor(2, 2), picture);
        QCOMPARE(row.pixelColor(11, 11), picture);
        QCOMPARE(row.pixelColor(12, 12), background);
        QVERIFY(pixelsOfColour(row, text) > 20);
    }

    void emptySampleShowsOnlyBackground() {
        AppFixture app;
        const QImage row = paintRow(*Formprincipal->ListBox1, 0, false);
        QCOMPARE(pixelsOfColour(row, Qt::white), row.width() * row.height());
    }

    void defaultEntryUsesInterfaceFace() {
        AppFixture app;
        QCOMPARE(Formprincipal->ListBox1->Items()->Strings(0), QStringLiteral("Default"));
        QCOMPARE(QFontInfo(makeFont(QStringLiteral("Default"), 30, {})).family(),
                 QFontInfo(makeFont(interfaceFaceName, 30, {})).family());
        QCOMPARE(QFontInfo(makeFont(interfaceFaceName, 30, {})).family(),
                 QStringLiteral("Liberation Sans"));
    }

    // Qt answers a request for a family that is not installed by looking up every installed
    // family, which takes seconds with tens of thousands of them: no window asks for one.
    void windowsAskForInstalledFamilies() {
        AppFixture app;
        QCOMPARE(fontFamilyFor(interfaceFaceName), QStringLiteral("Liberation Sans"));
        QCOMPARE(fontFamilyFor(QStringLiteral("default")), QStringLiteral("Liberation Sans"));
        // Qt's generic default family gives way to the family Qt would have drawn it with.
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Sans Serif"))).family(),
                 QGuiApplication::font().family());
        const QStringList installed = QFontDatabase::families();
        const QWidgetList widgets = QApplication::allWidgets();
        QVERIFY(widgets.size() > 20);
        for (const QWidget* widget : widgets)
            QVERIFY2(installed.contains(widget->font().family()),
                     qPrintable(widget->objectName() + u' ' + widget->font().family()));
    }

    void fillFailureKeepsRowsAndShowsMessage() {
        AppFixture app;
        Formprincipal->ListBox1->Items()->setCapacity(3);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), Screen->Fonts.mid(0, 3));
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Message);
        QCOMPARE(app.boxes.first().title, QStringLiteral("Glyphora"));
        QCOMPARE(app.boxes.first().text, plainText);
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 0);
    }

    void selectionModeFailureGoesToErrorBox() {
        AppFixture app;
        for (const char* name : {"A", "B", "C"})
            FormListe->ListBox1->Items()->Add(QString::fromLatin1(name));
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->ListBox1->Items()->setCapacity(2);
        Formprincipal->Buttonvisualiser->click();
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), QStringList({"A", "B"}));
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().text, QStringLiteral("Ne peut insérer une ligne."));
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 1); // not reset this time
    }

    void selectionModeFillsFromCollection_data() {
        QTest::addColumn<QStringList>("collection");
        QTest::newRow("empty collection") << QStringList{};
        QTest::newRow("a name twice")
            << QStringList{"DejaVu Sans", "Liberation Mono", "DejaVu Sans"};
    }
    void selectionModeFillsFromCollection() {
        QFETCH(QStringList, collection);
        AppFixture app;
        for (const QString& name : collection)
            FormListe->ListBox1->Items()->Add(name);
        Formprincipal->SpeedButtonSelection->setDown(true);
        Formprincipal->Buttonvisualiser->click();
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), collection);
        QVERIFY(app.boxes.isEmpty());
        QCOMPARE(Formprincipal->ProgressBar1->PercentDone(), 0);

        Formprincipal->SpeedButtonSelection->setDown(false);
        Formprincipal->Buttonvisualiser->click();
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), Screen->Fonts);
    }

    void clickAndKeysShowFamilyName() {
        AppFixture app;
        Formprincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(Formprincipal));
        TListBox& list = *Formprincipal->ListBox1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 2));
        QCOMPARE(Formprincipal->FontLabel->text(), list.Items()->Strings(2));
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(Formprincipal->FontLabel->text(), list.Items()->Strings(3));
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(Formprincipal->FontLabel->text(), QStringLiteral("Default"));

        // A refill selects nothing and leaves the label as it was.
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(list.ItemIndex(), -1);
        QCOMPARE(Formprincipal->FontLabel->text(), QStringLiteral("Default"));
    }

    void doubleClickAppendsToCollection() {
        AppFixture app;
        Formprincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(Formprincipal));
        QVERIFY(!FormListe->isVisible());
        TListBox& list = *Formprincipal->ListBox1;
        for (int i = 0; i < 3; ++i)
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, 4));
        const QString name = list.Items()->Strings(4);
        QCOMPARE(FormListe->ListBox1->Items()->toStringList(), QStringList({name, name, name}));
    }

    void activationFocusesTextAndResetsGauge() {
        AppFixture app;
        Formprincipal->show();
        Formprincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Formprincipal));
        QCOMPARE(QApplication::focusWidget(), Formprincipal->Edittext);

        // Back from the collection window: the activation handler runs again.
        Formprincipal->ProgressBar1->setProgress(5);
        FormListe->show();
        FormListe->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FormListe));
        Formprincipal->ListBox1->setFocus();
        Formprincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Formprincipal));
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 0);
        QCOMPARE(QApplication::focusWidget(), Formprincipal->Edittext);

        // Back from a colour dialog: it does not count.
        Formprincipal->ProgressBar1->setProgress(5);
        QColorDialog dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.hide();
        Formprincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Formprincipal));
        QCOMPARE(Formprincipal->ProgressBar1->Progress(), 5);
    }
    // A row's menu acts on the row it was opened on, from the pointer or the keyboard, and leaves
    // the selection and the name label as they were; its commands are also in the "Fichier" menu,
    // where they act on the name label's family.
    void rowMenuActsOnItsRow() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        list.Items()->Assign({"Default", "DejaVu Sans", "Liberation Serif"});
        QStringList actedOn;
        const auto [inRowMenu, inFileMenu] = Formprincipal->addFamilyCommand(
            QStringLiteral("&Essai"), [&](const QString& family) { actedOn.append(family); });
        QCOMPARE(inRowMenu->text(), QStringLiteral("&Essai"));

        QMenu* fileMenu = Formprincipal->menuBar()->actions().at(0)->menu();
        emit fileMenu->aboutToShow();
        QVERIFY(!inFileMenu->isEnabled()); // no family named yet
        const QList<QAction*> items = fileMenu->actions();
        // The last of the family commands, which a separator of their own opens.
        const qsizetype at = items.indexOf(inFileMenu);
        // After the program's own family commands, between the separators they share.
        qsizetype first = at;
        while (first > 0 && !items.at(first - 1)->isSeparator())
            --first;
        QVERIFY(first > 0 && items.at(at + 1)->isSeparator());

        list.setItemIndex(0);
        Formprincipal->ListBox1Click();
        const QRect second = list.visualRect(list.viewRowOf(2));
        // As the window system sends a right click: the press, the menu's event, the release.
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, second.center());
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, second.center(),
                                    list.viewport()->mapToGlobal(second.center()));
        QApplication::sendEvent(list.viewport(), &menuEvent);
        QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, second.center());
        QTRY_VERIFY(Formprincipal->RowMenu->isVisible());
        QCOMPARE(list.ItemIndex(), 0);
        QCOMPARE(Formprincipal->FontLabel->text(), QStringLiteral("Default"));
        inRowMenu->trigger();
        Formprincipal->RowMenu->hide();
        QCOMPARE(actedOn, QStringList({"Liberation Serif"}));

        // From the keyboard (the menu key or Shift+F10, as the window system reports them): the
        // selected row, wherever the pointer is.
        list.setItemIndex(1);
        QContextMenuEvent keyEvent(QContextMenuEvent::Keyboard, second.center(),
                                   list.viewport()->mapToGlobal(second.center()));
        QApplication::sendEvent(list.viewport(), &keyEvent);
        QTRY_VERIFY(Formprincipal->RowMenu->isVisible());
        inRowMenu->trigger();
        Formprincipal->RowMenu->hide();
        QCOMPARE(actedOn.last(), QStringLiteral("DejaVu Sans"));

        emit fileMenu->aboutToShow();
        QVERIFY(inFileMenu->isEnabled());
        inFileMenu->trigger();
        QCOMPARE(actedOn.last(), QStringLiteral("Default")); // the label's, not the selection's
    }
};

QTEST_MAIN(TestFontList)
#include "tst_fontlist.moc"
