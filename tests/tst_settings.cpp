/*
 * Qt Test cases that drive the main form through simulated clicks, keys, the clipboard and modal
 * dialogs, then check the sample settings it keeps: the size slider, the style and capitals check
 * boxes, the two colour panels and the background picture. Each test makes its own AppFixture
 * before touching Formprincipal, and most show the main window before sending input. A dialog is
 * answered by handing whenModalOpens a callback before the action that opens it, because that
 * action does not return until the modal dialog closes. Data-driven tests pair a _data method that
 * fills columns with a body that fetches them.
 */
#include "AppFixture.h"
#include "Edit.h"
#include "ModalDriver.h"
#include "Panel.h"
#include "Pixels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Clicks the named check boxes in order, as the user would.
void clickBoxes(TFormprincipal& form, const QString& sequence) {
    // Each character picks a box: 'g' bold, 'i' italic, anything else the capitals box (the tests
    // pass 'm'). For example, "gig" clicks bold, italic and bold again, leaving only italic
    // checked.
    for (QChar box : sequence) {
        QCheckBox* target = box == QLatin1Char('g')   ? form.CheckBoxgras
                            : box == QLatin1Char('i') ? form.CheckBoxitalique
                                                      : form.CheckBoxMajuscule;
        // The click lands 5 pixels in from the left edge at half the box's height, so it falls
        // inside the box whatever its width.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
    }
}

// Types text as key presses carrying their characters, accented letters included.
void typeText(QWidget* widget, const QString& text) {
    for (QChar character : text) {
        // Key code 0 with only the text set lets characters that have no Qt key, such as é or ß,
        // reach the widget. Only presses are sent, one per character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

// Returns the colour the dialog showed when it opened. With a colour to choose, the dialog is
// accepted on it; with nullopt it is rejected. alsoDo runs first, while the dialog is still open.
QColor openColourDialog(TFormprincipal& form, TPanel* panel, std::optional<QColor> choose,
                        std::function<void(QColorDialog&)> alsoDo = {}) {
    QColor openedOn;
    whenModalOpens<QColorDialog>([&](QColorDialog& dialog) {
        openedOn = dialog.currentColor();
        if (alsoDo)
            alsoDo(dialog);
        if (choose) {
            dialog.setCurrentColor(*choose);
            dialog.accept();
        } else {
            dialog.reject();
        }
    });
    // The handler is registered first because the double-click opens the dialog modally and
    // returns only after the handler has closed it.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, panel->rect().center());
    Q_UNUSED(form);
    return openedOn;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initialValues() {
        AppFixture app;
        TFormprincipal& form = *Formprincipal;
        QCOMPARE(form.TrackBarTaille->minimum(), 1);
        QCOMPARE(form.TrackBarTaille->maximum(), 70);
        QCOMPARE(form.TrackBarTaille->value(), 30);
        QCOMPARE(form.TrackBarTaille->singleStep(), 1);
        QCOMPARE(form.TrackBarTaille->pageStep(), 2);
        QCOMPARE(form.TrackBarTaille->tickInterval(), 5);
        QCOMPARE(form.TrackBarTaille->tickPosition(), QSlider::TicksAbove);
        QCOMPARE(form.PanelCouleur->Color(), QColor(Qt::black));
        QCOMPARE(form.PanelCoulFond->Color(), QColor(Qt::white));
        QCOMPARE(form.Edittext->CharCase(), TEditCharCase::ecNormal);
        // An empty style set means neither bold nor italic.
        QCOMPARE(form.sampleStyle(), TFontStyles());
        // No picture is loaded at start, and the image widget stays hidden.
        QVERIFY(form.Image1->Picture().Bitmap().Empty());
        QVERIFY(!form.Image1->isVisibleTo(&form));
    }

    void trackBarKeys_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("right arrow") << 30 << int(Qt::Key_Right) << 31;
        QTest::newRow("left arrow") << 30 << int(Qt::Key_Left) << 29;
        // The page step is 2, so Page Up goes from 30 to 32. The last two rows show that both keys
        // stop at the slider's range of 1 to 70.
        QTest::newRow("page up") << 30 << int(Qt::Key_PageUp) << 32;
        QTest::newRow("page down") << 30 << int(Qt::Key_PageDown) << 28;
        QTest::newRow("stops at 70") << 70 << int(Qt::Key_Right) << 70;
        QTest::newRow("stops at 1") << 1 << int(Qt::Key_PageDown) << 1;
    }
    void trackBarKeys() {
        QFETCH(int, start);
        QFETCH(int, key);
        AppFixture app;
        // The start value is set before the key press, so each row checks a single step from a
        // known value.
        Formprincipal->TrackBarTaille->setValue(start);
        QTest::keyClick(Formprincipal->TrackBarTaille, Qt::Key(key));
        QTEST(Formprincipal->TrackBarTaille->value(), "expected");
    }

    void styleBoxes_data() {
        QTest::addColumn<QString>("clicks"); // g: "Gras", i: "Italique"
        QTest::addColumn<int>("style");
        // The expected flags follow the final checked state, not the order of clicks: "ig" and
        // "gi" both give bold and italic, and "gigi" gives none.
        QTest::newRow("bold") << "g" << int(fsBold);
        QTest::newRow("italic") << "i" << int(fsItalic);
        QTest::newRow("bold then italic") << "gi" << int(fsBold | fsItalic);
        QTest::newRow("italic then bold") << "ig" << int(fsBold | fsItalic);
        QTest::newRow("bold, italic, bold off") << "gig" << int(fsItalic);
        QTest::newRow("both on then both off") << "gigi" << 0;
        QTest::newRow("italic, bold, italic off") << "igi" << int(fsBold);
    }
    void styleBoxes() {
        QFETCH(QString, clicks);
        QFETCH(int, style);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        clickBoxes(*Formprincipal, clicks);
        QCOMPARE(int(Formprincipal->sampleStyle()), style);
        // The edit's own font must match the boxes as well as the stored style.
        QCOMPARE(Formprincipal->Edittext->font().bold(), Formprincipal->CheckBoxgras->isChecked());
        QCOMPARE(Formprincipal->Edittext->font().italic(),
                 Formprincipal->CheckBoxitalique->isChecked());
    }

    void caseMode_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("majusculeClicks");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("expected");
        // One click turns existing text to capitals at once. A second click gives lower case, not
        // the text as it was typed ("Abc" becomes "abc"). Text typed later is converted too,
        // accented letters included.
        QTest::newRow("upper case at once") << "Abc" << 1 << ""
                                            << "ABC";
        QTest::newRow("then lower case, never as typed") << "Abc" << 2 << ""
                                                         << "abc";
        QTest::newRow("later input converted") << "Abc" << 2 << "D"
                                               << "abcd";
        QTest::newRow("empty box, later typing upper") << "" << 1 << "xé"
                                                       << "XÉ";
        QTest::newRow("as typed before any click") << "AbC" << 0 << "d"
                                                   << "AbCd";
    }
    void caseMode() {
        QFETCH(QString, before);
        QFETCH(int, majusculeClicks);
        QFETCH(QString, typedAfter);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TEdit* edit = Formprincipal->Edittext;
        typeText(edit, before);
        // QString(n, 'm') repeats the letter, so 2 gives "mm" and the capitals box is clicked
        // twice; 0 leaves it alone.
        clickBoxes(*Formprincipal, QString(majusculeClicks, QLatin1Char('m')));
        // The cursor goes to the end with no selection, so the later text is appended rather than
        // replacing anything.
        edit->end(false);
        typeText(edit, typedAfter);
        QTEST(edit->text(), "expected");
    }

    // What is typed or pasted keeps its order and leaves the cursor after it, also where a
    // letter's upper case is longer than the letter.
    void upperCaseKeepsTheOrderOfInput_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursorAfter");
        // Upper-case ß is "SS" and ﬁ is "FI", so the text grows. "aßbc" becomes "ASSBC" with the
        // cursor at 5. In "AZ" with the cursor at 1, typing "ßb" inserts "SSB", so the cursor ends
        // at 1 + 3 = 4.
        QTest::newRow("typed at the end") << "" << 0 << "aßbc" << false << "ASSBC" << 5;
        QTest::newRow("typed in the middle") << "AZ" << 1 << "ßb" << false << "ASSBZ" << 4;
        QTest::newRow("typed at the start") << "Z" << 0 << "ßﬁb" << false << "SSFIBZ" << 5;
        QTest::newRow("pasted in the middle") << "AZ" << 1 << "xßy" << true << "AXSSYZ" << 5;
    }
    void upperCaseKeepsTheOrderOfInput() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TEdit* edit = Formprincipal->Edittext;
        typeText(edit, before);
        clickBoxes(*Formprincipal, QStringLiteral("m"));
        edit->setCursorPosition(cursor);
        if (pasted) {
            // Pasting goes through the system clipboard, so the pasted row checks the same
            // conversion on a single insertion of several characters.
            QGuiApplication::clipboard()->setText(typed);
            edit->paste();
        } else {
            typeText(edit, typed);
        }
        QTEST(edit->text(), "expected");
        QTEST(edit->cursorPosition(), "cursorAfter");
    }

    // Qt's own dialogs and menus speak French, as the program does.
    void qtTextsAreFrench() {
        AppFixture app;
        // Dialogs built directly take their default titles, which come from whichever Qt
        // translation the application has loaded.
        QCOMPARE(QColorDialog().windowTitle(), QStringLiteral("Sélectionner une couleur"));
        QCOMPARE(QFileDialog().windowTitle(), QStringLiteral("Ouvrir"));
        // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr
        // deletes it.
        const std::unique_ptr<QMenu> menu(Formprincipal->Edittext->createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        // Each text carries its mnemonic '&' and, after a tab, its shortcut; separators are left
        // out above.
        QCOMPARE(items, QStringList({"&Annuler\tCtrl+Z", "&Rétablir\tCtrl+Y", "Co&uper\tCtrl+X",
                                     "Cop&ier\tCtrl+C", "Co&ller\tCtrl+V", "Supprimer",
                                     "Tout sélectionner\tCtrl+A"}));
    }

    void colourDialogsKeepTheirOwnColour() {
        AppFixture app;
        TFormprincipal& form = *Formprincipal;
        QVERIFY(app.showMainWindow());
        // The background dialog opens on black, not on the panel's white, so it starts from its
        // own colour. Choosing red then sets the panel.
        QCOMPARE(openColourDialog(form, form.PanelCoulFond, QColor(Qt::red)), QColor(Qt::black));
        QCOMPARE(form.PanelCoulFond->Color(), QColor(Qt::red));

        // Cancel changes nothing; the dialog opens on its own last choice.
        form.PanelCoulFond->setColor(Qt::yellow);
        // The panel was set to yellow without the dialog, yet the dialog reopens on red, its last
        // choice; cancelling leaves the panel yellow.
        QCOMPARE(openColourDialog(form, form.PanelCoulFond, std::nullopt), QColor(Qt::red));
        QCOMPARE(form.PanelCoulFond->Color(), QColor(Qt::yellow));

        // The text colour dialog is untouched by the background's red choice and still opens on
        // black.
        QCOMPARE(openColourDialog(form, form.PanelCouleur, std::nullopt), QColor(Qt::black));
        QCOMPARE(form.PanelCouleur->Color(), QColor(Qt::black));
    }

    void colourDialogsKeepTheirOwnCustomColours() {
        AppFixture app;
        TFormprincipal& form = *Formprincipal;
        QVERIFY(app.showMainWindow());
        const QColor custom(12, 34, 56);
        openColourDialog(form, form.PanelCoulFond, QColor(Qt::blue),
                         [&](QColorDialog&) { QColorDialog::setCustomColor(0, custom); });
        QColor seenByText;
        openColourDialog(form, form.PanelCouleur, std::nullopt,
                         [&](QColorDialog&) { seenByText = QColorDialog::customColor(0); });
        QVERIFY(seenByText != custom);
        QColor seenByBackground;
        openColourDialog(form, form.PanelCoulFond, std::nullopt,
                         [&](QColorDialog&) { seenByBackground = QColorDialog::customColor(0); });
        QCOMPARE(seenByBackground, custom);
    }

    void pictureDialog() {
        AppFixture app;
        QTemporaryDir dir;
        // writeBitmap writes a 20 × 90 green bitmap into the temporary folder and returns its
        // path.
        const QString bitmap = writeBitmap(dir, 20, 90, Qt::green);
        TFormprincipal& form = *Formprincipal;
        QVERIFY(app.showMainWindow());
        // Row heights are taken before the picture loads, so they can be compared after loading
        // and after redrawing.
        const QList<int> heightsBefore = [&] {
            QList<int> heights;
            for (int i = 0; i < form.ListBox1->Items()->Count(); ++i)
                heights.append(form.ListBox1->Items()->rowHeight(i));
            return heights;
        }();

        QStringList filters;
        whenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            dialog.selectFile(bitmap);
            // accept is called through QDialog, where it is public; virtual dispatch still runs
            // QFileDialog's override.
            static_cast<QDialog&>(dialog).accept();
        });
        form.BitBtn1->click();
        QCOMPARE(filters, QStringList{QStringLiteral("Bitmaps (*.bmp)")});
        // The image takes the bitmap's size, but the list rows keep their height until the list is
        // redrawn.
        QCOMPARE(form.Image1->height(), 90);
        QCOMPARE(form.Image1->width(), 20);
        QCOMPARE(form.ListBox1->Items()->rowHeight(0), heightsBefore.first());

        // The dialog opens on the last name; a typed name that does not exist is handed over and
        // fails to load, keeping the picture.
        QStringList preselected;
        // missing.bmp is never created, so loading it must fail.
        const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
        whenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
            preselected = dialog.selectedFiles();
            dialog.selectFile(missing);
            static_cast<QDialog&>(dialog).accept();
        });
        form.BitBtn1->click();
        QCOMPARE(preselected, QStringList{bitmap});
        // The failed load shows exactly one box, and the earlier picture stays.
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().text,
                 QStringLiteral("Ne peut ouvrir le fichier %1.").arg(missing));
        QCOMPARE(form.Image1->height(), 90);
        QVERIFY(!form.Image1->Picture().Bitmap().Empty());

        form.ButtonvisualiserClick();
        for (int i = 0; i < form.ListBox1->Items()->Count(); ++i)
            QCOMPARE(form.ListBox1->Items()->rowHeight(i), qMax(heightsBefore.at(i) - 32, 90) + 32);
    }
};

// QTEST_MAIN supplies main(). The moc file is included because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
