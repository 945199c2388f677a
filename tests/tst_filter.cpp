/*
 * Drives the font filter window end to end through the main window. Each case builds an
 * AppFixture, opens the filter window from its menu action, sets the window's controls, and reads
 * back three things: the families the main list shows, the count label, and row images painted the
 * way the list paints them. The helpers read the view's shown rows through its model, tick
 * languages by the code each item holds, set the sample and press "Visualiser", and paint one row
 * into an image. The cases expect the filter to hide and reorder only the view's rows, leaving the
 * list's items, row heights and item indices as the last fill made them.
 */
#include "AppFixture.h"
#include "Filtre.h"
#include "Pixels.h"
#include "SameRows.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

// The filter window, opened from the main window's menu bar.
TFormFiltre& openFilterWindow() {
    // The action named Filtrerlestypo1 is the menu item itself; one trigger is expected to open
    // the window, which is then reached through the main window's FormFiltre member.
    Formprincipal->findChild<QAction*>(QStringLiteral("Filtrerlestypo1"))->trigger();
    return *Formprincipal->FormFiltre;
}

// The families the main list shows, top to bottom.
QStringList shownFamilies() {
    // Rows are read through the view's model, so a row number here is a position among the shown
    // rows, not an index among the fill's items.
    const TListBox& list = *Formprincipal->ListBox1;
    QStringList families;
    for (int row = 0; row < list.shownCount(); ++row)
        families.append(list.model()->index(row, 0).data().toString());
    return families;
}

void tickLanguages(TFormFiltre& window, const QStringList& codes) {
    for (int row = 0; row < window.ListLangues->count(); ++row) {
        QListWidgetItem* language = window.ListLangues->item(row);
        // Items are matched by the language code in Qt::UserRole, not by their caption; codes the
        // list lacks are ignored, and no item is unchecked here.
        if (codes.contains(language->data(Qt::UserRole).toString()))
            language->setCheckState(Qt::Checked);
    }
}

void visualise(const QString& sample) {
    // The sample is set first because ButtonvisualiserClick starts the fill that checks it;
    // setting the text alone is expected to change nothing.
    Formprincipal->Edittext->setText(sample);
    Formprincipal->ButtonvisualiserClick();
}

// A row of the main list painted as the list paints it, the font list's row of `family`.
QImage paintedRow(const QString& family) {
    TListBox& list = *Formprincipal->ListBox1;
    // indexOf gives the family's index among the fill's items, which is what rowHeight and
    // paintRow take, whatever the filter hides.
    const int index = int(list.Items()->toStringList().indexOf(family));
    // The image is 200 pixels wide and as high as the row, filled grey so that whatever the row
    // paints stands out against it.
    QImage image = solidImage({200, list.Items()->rowHeight(index)}, Qt::gray);
    QPainter painter(&image);
    // The row is painted straight onto the image, so the result does not need the main window to
    // be shown.
    list.paintRow(&painter, image.rect(), index, false, false);
    return image;
}

// The smallest rectangle holding every pixel of a colour.
QRect boundsOfColour(const QImage& image, const QColor& colour) {
    // A null QRect united with a 1x1 rectangle becomes that rectangle, so bounds grows from
    // nothing; when no pixel has the colour it stays null, with width and height 0.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The order the main list shows with no filter applied, which is also the order of the fill's
// items.
const QStringList allFamilies = {"Default",         "DejaVu Sans",     "DejaVu Sans Mono",
                                 "DejaVu Serif",    "Liberation Mono", "Liberation Sans",
                                 "Liberation Serif"};

} // namespace

// Each slot with a _data twin is run once per row that the twin adds, reading the columns with
// QFETCH or comparing against them with QTEST.
class TestFilter : public QObject {
    Q_OBJECT
private slots:
    void countIsWrittenInFrench_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 7 << "0 famille sur 7";
        QTest::newRow("one") << 1 << 1 << "1 famille sur 1";
        QTest::newRow("grouped") << 12 << 2083 << QString::fromUtf8("12 familles sur 2\u202f083");
        QTest::newRow("millions") << 1234567 << 1234567
                                  << QString::fromUtf8("1\u202f234\u202f567 familles sur "
                                                       "1\u202f234\u202f567");
    }
    void countIsWrittenInFrench() {
        QFETCH(int, shown);
        QFETCH(int, total);
        // QTEST compares the formatted count with this row's "text" column.
        QTEST(familyCount(shown, total), "text");
    }

    // The new item comes right after "&Lister les typo" and opens the window at once, a tool
    // window of the main window showing every family.
    void menuItemOpensToolWindow() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QStringList captions;
        for (QAction* item : Formprincipal->findChild<QMenuBar*>()->actions())
            captions.append(item->text());
        // The menu bar's top-level captions in order: the filter item must sit between the listing
        // item and help.
        QCOMPARE(captions,
                 QStringList({"&Fichier", "&Lister les typo", "&Filtrer les typo", "&Aide"}));
        // A null menu() means the item is a plain action rather than a submenu, so one trigger
        // opens the window.
        QVERIFY(!Formprincipal->findChild<QAction*>(QStringLiteral("Filtrerlestypo1"))->menu());
        TFormFiltre& window = openFilterWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A Qt::Tool window parented to the main window that is not forced above other windows.
        QCOMPARE(window.windowType(), Qt::Tool);
        QCOMPARE(window.parentWidget(), Formprincipal);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.windowTitle(), QStringLiteral("Filtrer les typo"));
        // With nothing filtered, all seven families are counted.
        QCOMPARE(window.LabelCompte->text(), QStringLiteral("7 familles sur 7"));
        QVERIFY(!window.CheckBoxAbsents->isChecked());
        QVERIFY(window.ListLangues->count() > 0);
        // Every line edit and list widget needs an accessible name; on failure, the message names
        // the control by its objectName.
        for (QWidget* control : window.findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QListWidget*>(control))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }

    void nameHidesRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        // A part of the name matches, ignoring case, accents and surrounding spaces. Read as a
        // pattern, the bracket class in "nothing" would match the space in every name but
        // "Default", so its empty result shows that the name is taken literally.
        QTest::newRow("part") << "mono" << QStringList{"DejaVu Sans Mono", "Liberation Mono"};
        QTest::newRow("case and accents")
            << QString::fromUtf8("SÉRÎF") << QStringList{"DejaVu Serif", "Liberation Serif"};
        QTest::newRow("spaces around") << "  default " << QStringList{"Default"};
        QTest::newRow("nothing") << "[zz, (x)]" << QStringList{};
        QTest::newRow("huge") << QString(32767, QLatin1Char('a')) << QStringList{};
    }
    void nameHidesRows() {
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        // Heights are recorded before the window opens, so the test can show afterwards that
        // filtering measured nothing again.
        QList<int> heights;
        for (int index = 0; index < list.Items()->Count(); ++index)
            heights.append(list.Items()->rowHeight(index));
        TFormFiltre& window = openFilterWindow();
        // Setting the text is expected to apply the filter at once, with no further step from the
        // test.
        window.EditNom->setText(name);
        QCOMPARE(shownFamilies(), shown);
        // The total stays 7 whatever the name hides.
        QCOMPARE(window.LabelCompte->text(), familyCount(int(shown.size()), 7));
        // The rows are those of the last fill: nothing was measured again.
        QCOMPARE(list.Items()->toStringList(), allFamilies);
        for (int index = 0; index < list.Items()->Count(); ++index)
            QCOMPARE(list.Items()->rowHeight(index), heights[index]);
        // The view lays out the shown rows alone, one under the other at their own heights.
        int top = list.visualRect(list.model()->index(0, 0)).top();
        for (int row = 0; row < list.shownCount(); ++row) {
            const QRect rect = list.visualRect(list.model()->index(row, 0));
            QCOMPARE(rect.top(), top);
            QCOMPARE(rect.height(), heights[int(allFamilies.indexOf(shown[row]))]);
            top = rect.bottom() + 1;
        }
    }

    // A shown row is selected, named and collected by its index among the rows of the fill.
    void shownRowsKeepTheirIndices() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        openFilterWindow().EditNom->setText(QStringLiteral("Liberation"));
        // With "Liberation" typed, view row 1 is the second shown family, which is item 5 of the
        // fill (items 4, 5 and 6 are shown), so the double click must select by fill index.
        const QPoint secondShown = list.visualRect(list.model()->index(1, 0)).center();
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, secondShown);
        QCOMPARE(list.ItemIndex(), 5);
        QCOMPARE(Formprincipal->FontLabel->text(), QStringLiteral("Liberation Sans"));
        // The double click also collects the family into FormListe's list.
        QCOMPARE(FormListe->ListBox1->Items()->toStringList(), QStringList{"Liberation Sans"});
        // Up moves to the shown row above, which here is fill item 4.
        QTest::keyClick(list.viewport(), Qt::Key_Up);
        QCOMPARE(list.ItemIndex(), 4);
        QCOMPARE(Formprincipal->FontLabel->text(), QStringLiteral("Liberation Mono"));
        // An item the filter hides cannot be selected.
        list.setItemIndex(1);
        QCOMPARE(list.ItemIndex(), -1);
    }

    // "Draws every character" checks the sample of the last "Visualiser"; typing alone changes
    // nothing, and each fill is filtered again.
    void visualiserAppliesTheFilterAgain() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TFormFiltre& window = openFilterWindow();
        window.CheckBoxTexte->setChecked(true);
        // No sample has been checked yet, so every family passes the character check.
        QCOMPARE(shownFamilies(), allFamilies); // the first fill's sample is empty
        // Only the name filter acts here: the new sample is not checked until Visualiser is
        // pressed.
        Formprincipal->Edittext->setText(QString::fromUtf8("ơ"));
        window.EditNom->setText(QStringLiteral("Sans"));
        QCOMPARE(shownFamilies(),
                 QStringList({"DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans"}));
        // Pressing Visualiser checks the new sample, and the Sans family that lacks its character
        // drops out.
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Sans", "DejaVu Sans Mono"}));
        window.EditNom->clear();
        // The name is cleared first, so only the character check narrows this fill.
        visualise(QString::fromUtf8("a \u2603 b"));
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Sans", "DejaVu Sans Mono"}));
        QCOMPARE(window.LabelCompte->text(), QStringLiteral("2 familles sur 7"));
        visualise(QString::fromUtf8("\U0001F600"));
        QCOMPARE(shownFamilies(), QStringList{"DejaVu Sans"});
        // Selection mode: the fill's rows are the collection's, and so is the count's total.
        FormListe->ListBox1->Items()->Assign({"Liberation Sans", "DejaVu Sans", "DejaVu Sans"});
        Formprincipal->SpeedButtonSelection->click();
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Sans", "DejaVu Sans"}));
        QCOMPARE(window.LabelCompte->text(), QStringLiteral("2 familles sur 3"));
    }

    // The face checked is the one the rows are drawn with: bold once "Gras" is ticked (DejaVu
    // Sans maps U+1D5A0 in its book face only).
    void theSampleStyleChoosesTheFace() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        visualise(QString::fromUtf8("\U0001D5A0"));
        TFormFiltre& window = openFilterWindow();
        window.CheckBoxTexte->setChecked(true);
        QCOMPARE(shownFamilies(), QStringList{"DejaVu Sans"});
        // Each click on "Gras" refilters without Visualiser; the bold face lacks the sample's
        // character, so no row is left, and the count uses the singular.
        QTest::mouseClick(Formprincipal->CheckBoxgras, Qt::LeftButton);
        QCOMPARE(shownFamilies(), QStringList{});
        QCOMPARE(window.LabelCompte->text(), QStringLiteral("0 famille sur 7"));
        QTest::mouseClick(Formprincipal->CheckBoxgras, Qt::LeftButton);
        QCOMPARE(shownFamilies(), QStringList{"DejaVu Sans"});
    }

    void languagesAndFixedWidth_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("fixedWidth");
        QTest::addColumn<QStringList>("shown");
        // The "both" row shows that the two conditions combine, since no family passes the
        // languages and fixed width together.
        QTest::newRow("two languages")
            << QStringList{"pl", "vi"} << false << QStringList{"DejaVu Sans", "DejaVu Serif"};
        QTest::newRow("fixed width")
            << QStringList{} << true << QStringList{"DejaVu Sans Mono", "Liberation Mono"};
        QTest::newRow("both") << QStringList{"pl", "vi"} << true << QStringList{};
    }
    void languagesAndFixedWidth() {
        QFETCH(QStringList, languages);
        QFETCH(bool, fixedWidth);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TFormFiltre& window = openFilterWindow();
        tickLanguages(window, languages);
        window.CheckBoxChasseFixe->setChecked(fixedWidth);
        QTEST(shownFamilies(), "shown");
    }

    // Every language at once, and a search that the list answers by name, own name or code.
    void languageSearchAndEveryLanguage() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TFormFiltre& window = openFilterWindow();
        // Types a search, then returns the codes of the language rows the list still shows.
        const auto matching = [&](const QString& search) {
            window.EditLangue->setText(search);
            QStringList codes;
            for (int row = 0; row < window.ListLangues->count(); ++row)
                if (!window.ListLangues->isRowHidden(row))
                    codes.append(window.ListLangues->item(row)->data(Qt::UserRole).toString());
            return codes;
        };
        // The search matches the language's French name whatever its case, its own name, its code
        // in parentheses, and its own name typed without accents.
        QVERIFY(matching(QStringLiteral("POLONAIS")).contains(QStringLiteral("pl")));
        QVERIFY(matching(QStringLiteral("polski")).contains(QStringLiteral("pl")));
        QVERIFY(matching(QStringLiteral("(vi)")).contains(QStringLiteral("vi")));
        QVERIFY(matching(QStringLiteral("tieng viet")).contains(QStringLiteral("vi")));
        // Bracket and comma characters match no language.
        QVERIFY(matching(QStringLiteral("zz[,]")).isEmpty());
        // An empty search shows every language row again.
        QCOMPARE(matching(QString()).size(), window.ListLangues->count());
        for (int row = 0; row < window.ListLangues->count(); ++row)
            window.ListLangues->item(row)->setCheckState(Qt::Checked);
        // Ticking every language still keeps the count in step with the rows shown, over a total
        // of 7.
        QCOMPARE(window.LabelCompte->text(), familyCount(Formprincipal->ListBox1->shownCount(), 7));
    }

    // The families that lack the fewest characters of the sample come first, in the list's
    // order among equals; only the view's order changes.
    void sortByCoverage() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        // With this two-character sample, the DejaVu families lack fewer characters than the
        // others and move to the top, in fill order; the rest keep fill order below them.
        visualise(QString::fromUtf8("\u2603\u01a1"));
        TFormFiltre& window = openFilterWindow();
        window.CheckBoxCouverture->setChecked(true);
        QCOMPARE(shownFamilies(),
                 QStringList({"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Default",
                              "Liberation Mono", "Liberation Sans", "Liberation Serif"}));
        // Sorting changes only the view; the list's items stay in fill order.
        QCOMPARE(Formprincipal->ListBox1->Items()->toStringList(), allFamilies);
        // "i" leaves one DejaVu family and the three Liberation ones; the DejaVu one still sorts
        // first by coverage.
        window.EditNom->setText(QStringLiteral("i"));
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Serif", "Liberation Mono", "Liberation Sans",
                                               "Liberation Serif"}));
        // With sorting off, these four already are in fill order, so the view looks the same.
        window.CheckBoxCouverture->setChecked(false);
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Serif", "Liberation Mono", "Liberation Sans",
                                               "Liberation Serif"}));
        window.EditNom->clear();
        QCOMPARE(shownFamilies(), allFamilies);
    }

    // Closing the window in any way shows every row again, in the fill's order, without marks.
    void closingShowsEveryRow() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TFormFiltre& window = openFilterWindow();
        window.EditNom->setText(QStringLiteral("mono"));
        window.CheckBoxCouverture->setChecked(true);
        window.CheckBoxAbsents->setChecked(true);
        // close() must succeed and restore the full, unsorted, unmarked list.
        QVERIFY(window.close());
        QCOMPARE(shownFamilies(), allFamilies);
        // A fill made while the window is closed is not filtered either.
        visualise(QStringLiteral("x"));
        QCOMPARE(shownFamilies(), allFamilies);
        // Opened again, it applies what it still holds.
        openFilterWindow();
        QCOMPARE(shownFamilies(), QStringList({"DejaVu Sans Mono", "Liberation Mono"}));
    }

    // With the marks on, a character the row's face lacks is drawn as a hollow box in the text
    // colour; the characters it maps are drawn as before.
    void missingCharacterIsMarked_data() {
        QTest::addColumn<QString>("sample");
        QTest::newRow("letter") << QString::fromUtf8("\u2603");
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("\U0001F600");
        QTest::newRow("combining accent") << QString::fromUtf8("\u0332");
    }
    void missingCharacterIsMarked() {
        QFETCH(QString, sample);
        AppFixture app;
        // An exact colour that the grey background and the row's white do not use, so
        // boundsOfColour finds only the box's pixels.
        const QColor text(0, 0, 200);
        Formprincipal->PanelCouleur->setColor(text);
        visualise(sample);
        TFormFiltre& window = openFilterWindow();
        const QImage unmarked = paintedRow(QStringLiteral("Liberation Sans"));
        window.CheckBoxAbsents->setChecked(true);
        const QImage marked = paintedRow(QStringLiteral("Liberation Sans"));
        QVERIFY(marked != unmarked);
        // The box must be at least 5 pixels each way, large enough to be hollow.
        const QRect box = boundsOfColour(marked, text);
        QVERIFY(box.width() >= 5 && box.height() >= 5);
        // Hollow: the centre shows white, not the text colour.
        QCOMPARE(marked.pixelColor(box.center()), QColor(Qt::white));
        // The midpoint of each of the four sides is drawn in the text colour.
        for (const QPoint edge :
             {QPoint(box.center().x(), box.top()), QPoint(box.center().x(), box.bottom()),
              QPoint(box.left(), box.center().y()), QPoint(box.right(), box.center().y())})
            QCOMPARE(marked.pixelColor(edge), text);
        window.CheckBoxAbsents->setChecked(false);
        // Turning the marks off must give back the same pixels as before.
        QCOMPARE(paintedRow(QStringLiteral("Liberation Sans")), unmarked);
    }

    void mappedCharactersAreDrawnAsBefore() {
        AppFixture app;
        visualise(QString::fromUtf8("Wg \u2603"));
        TFormFiltre& window = openFilterWindow();
        // This family maps every character of the sample, so turning the marks on must leave its
        // row unchanged.
        const QImage unmarked = paintedRow(QStringLiteral("DejaVu Sans"));
        window.CheckBoxAbsents->setChecked(true);
        QCOMPARE(paintedRow(QStringLiteral("DejaVu Sans")), unmarked);
    }

    // The rows shown from pictures show the mode the rows are painted in, never the other.
    void picturesFollowTheMarks() {
        AppFixture app;
        visualise(QString::fromUtf8("a\u2603b\U0001F600"));
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        TFormFiltre& window = openFilterWindow();
        // Switches prepared rows on or off and grabs what the viewport shows.
        const auto shown = [&](bool prepared) {
            list.setPreparedRows(prepared);
            return list.viewport()->grab().toImage();
        };
        // sameRows is told whether rows are drawn as outlines at this size, style and device pixel
        // ratio, taken from the main window and the list.
        const bool outlines =
            drawnAsOutlines(Formprincipal->TrackBarTaille->value(), Formprincipal->sampleStyle(),
                            list.devicePixelRatio());
        QList<QImage> painted;
        // Marks off, on, then off again: each time the prepared pictures must match the directly
        // painted rows.
        for (const bool marks : {false, true, false}) {
            window.CheckBoxAbsents->setChecked(marks);
            painted.append(shown(false));
            QVERIFY(sameRows(shown(true), painted.back(), outlines));
        }
        // The marks must change the picture, and turning them off must restore it exactly.
        QVERIFY(painted[0] != painted[1]);
        QCOMPARE(painted[2], painted[0]);
    }

    // Rows prepared around the view are rows the filter shows, those coming next in its order.
    void preparesTheShownRows() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox& list = *Formprincipal->ListBox1;
        QStringList many;
        // Forty copies of the seven families make 280 items, enough to scroll by pages.
        for (int copy = 0; copy < 40; ++copy)
            many += allFamilies;
        list.Items()->Assign(many);
        // The sample is set without Visualiser, so the fill keeps its own rows.
        Formprincipal->Edittext->setText(QStringLiteral("Wg"));
        openFilterWindow().EditNom->setText(QStringLiteral("mono"));
        QSet<QString> recorded;
        // Wraps the list's draw handler so that every item drawn, shown or prepared, is recorded
        // by family and then drawn as before.
        const auto drawRow = list.OnDrawItem;
        list.OnDrawItem = [&](int index, const QRect& rect, TOwnerDrawState state) {
            recorded.insert(list.Items()->Strings(index));
            drawRow(index, rect, state);
        };
        // Scroll, paint and wait for the rows prepared around the view: only rows that the "mono"
        // filter shows may ever have been drawn.
        list.verticalScrollBar()->setValue(2);
        list.viewport()->grab();
        list.waitForPreparedRows();
        QCOMPARE(recorded, QSet<QString>({"DejaVu Sans Mono", "Liberation Mono"}));
        // After a page down, no further row may be drawn at show time, because the rows of the
        // next page were already prepared.
        const int drawnHere = list.pictureCounts().drawnWhenShown;
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() +
                                           list.verticalScrollBar()->pageStep());
        list.viewport()->grab();
        QCOMPARE(list.pictureCounts().drawnWhenShown, drawnHere); // the next page came ready
    }

    // Long and odd samples are checked and drawn without harm.
    void badSamples_data() {
        QTest::addColumn<QString>("sample");
        // The longest sample, a lone high surrogate before a letter, and whitespace only.
        QTest::newRow("longest") << QString(32767, QChar(0x2603));
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + QStringLiteral("a");
        QTest::newRow("only spaces") << QStringLiteral("   \t ");
    }
    void badSamples() {
        QFETCH(QString, sample);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        visualise(sample);
        TFormFiltre& window = openFilterWindow();
        window.CheckBoxTexte->setChecked(true);
        window.CheckBoxCouverture->setChecked(true);
        window.CheckBoxAbsents->setChecked(true);
        // Grabbing forces the marked, sorted and checked rows to be painted.
        Formprincipal->ListBox1->viewport()->grab();
        QCOMPARE(window.LabelCompte->text(), familyCount(Formprincipal->ListBox1->shownCount(), 7));
        // The checks and painting must have left the fixture's boxes empty.
        QVERIFY(app.boxes.isEmpty());
    }
};

// Needs a QApplication because the tests use widgets; the moc output is included because
// TestFilter declares Q_OBJECT inside this source file.
QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
