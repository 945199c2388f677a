/*
 * Tests the main form's layout, window behaviour, keyboard handling and menus. Each test builds
 * its own AppFixture and most show the main window through it before checking anything. Geometry
 * and text of named controls, Enter handling and modal windows are driven by QTest data rows, with
 * modal windows opened through addModalWindowRows and caught with whenModalOpens. Several tests
 * cut a button's or action's connection to Formprincipal so that the click or trigger is only
 * recorded, not acted on. The two helpers find a control of the main form by object name and read
 * its text.
 */
#include "AppFixture.h"
#include "Gauge.h"
#include "MainMenu.h"
#include "ModalDriver.h"
#include "ModalWindows.h"
#include "Pixels.h"
#include "SpeedButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Searches Formprincipal's descendants by object name and gives null when nothing matches, which
// callers check before use.
QWidget* control(const char* name) {
    return Formprincipal->findChild<QWidget*>(QString::fromLatin1(name));
}

// Only labels and buttons, check boxes included, give text; every other widget gives an empty
// string, matching the empty text rows.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // A window closed while no application object exists (before start-up made one, or after it
    // ended) only closes.
    void windowClosedWithoutApplication() {
        // Checked first so that an application object left behind fails here instead of changing
        // what closing does.
        QCOMPARE(Application, nullptr);
        TForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void window() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QCOMPARE(Formprincipal->windowTitle(),
                 QStringLiteral("Drevik's Program - Orvak - Glyphora..."));
        // The client area is fixed at 625 by 548; equal minimum and maximum sizes keep the user
        // from resizing.
        QCOMPARE(Formprincipal->centralWidget()->size(), QSize(625, 548));
        QCOMPARE(Formprincipal->minimumSize(), Formprincipal->maximumSize());
        const Qt::WindowFlags flags = Formprincipal->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // "MS Sans Serif", as the installed family that stands for it.
        QCOMPARE(Formprincipal->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(Formprincipal->font().pixelSize(), 13);

        const QRect screen = Formprincipal->screen()->geometry();
        const QRect frame = Formprincipal->frameGeometry();
        // Centred on its screen but clamped at 0, so a frame wider than the screen starts at the
        // left edge: a 640-wide frame on a 1920-wide screen sits at 640.
        QCOMPARE(frame.left(), qMax(0, (screen.width() - frame.width()) / 2));
        QCOMPARE(frame.top(), qMax(0, (screen.height() - frame.height()) / 2));
    }

    // Geometries are relative to each widget's parent, so controls on Panel1 or Panel2, such as
    // ProgressBar1 at (151, 1), are placed inside their panel.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QRect(247, 129, 100, 16) << "Couleur de fond :";
        QTest::newRow("LabelCouleur")
            << "LabelCouleur" << QRect(245, 104, 102, 16) << "Couleur de texte :";
        QTest::newRow("LabelSystem") << "LabelSystem" << QRect(24, 185, 39, 16) << "Fonts :";
        QTest::newRow("FontLabel") << "FontLabel" << QRect(140, 469, 241, 20) << "";
        QTest::newRow("Labeltext") << "Labeltext" << QRect(27, 21, 40, 16) << "Texte :";
        QTest::newRow("Labeltaille") << "Labeltaille" << QRect(27, 70, 40, 16) << "Taille :";
        QTest::newRow("Labeltaille1") << "Labeltaille1" << QRect(89, 48, 7, 16) << "1";
        QTest::newRow("Labeltaille2") << "Labeltaille2" << QRect(375, 49, 14, 16) << "80";
        QTest::newRow("LabelNom") << "LabelNom" << QRect(26, 470, 97, 16) << "Nom de la typo :";
        QTest::newRow("Image1") << "Image1" << QRect(505, 115, 105, 49) << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(245, 154, 154, 25) << "Image de Fond";
        QTest::newRow("PanelCoulFond") << "PanelCoulFond" << QRect(355, 128, 43, 22) << "";
        QTest::newRow("PanelCouleur") << "PanelCouleur" << QRect(355, 104, 43, 22) << "";
        QTest::newRow("CheckBoxMajuscule")
            << "CheckBoxMajuscule" << QRect(86, 153, 97, 17) << "Majuscule";
        QTest::newRow("Edittext") << "Edittext" << QRect(86, 18, 449, 24) << "";
        QTest::newRow("CheckBoxgras") << "CheckBoxgras" << QRect(86, 103, 97, 17) << "Gras";
        QTest::newRow("CheckBoxitalique")
            << "CheckBoxitalique" << QRect(86, 128, 97, 17) << "Italique";
        QTest::newRow("TrackBarTaille") << "TrackBarTaille" << QRect(81, 63, 316, 41) << "";
        QTest::newRow("CoolBar1") << "CoolBar1" << QRect(0, 0, 625, 12) << "";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(17, 219, 581, 251) << "";
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 488, 625, 41) << "";
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(28, 7, 94, 25) << "Plein Ecran";
        QTest::newRow("SpeedButtonSelection")
            << "SpeedButtonSelection" << QRect(245, 7, 94, 25) << "Utilisez Selct.";
        QTest::newRow("Buttonvisualiser")
            << "Buttonvisualiser" << QRect(137, 7, 94, 25) << "Visualiser";
        QTest::newRow("ButtonQuitter") << "ButtonQuitter" << QRect(354, 7, 94, 25) << "Quitter";
        QTest::newRow("Panel2") << "Panel2" << QRect(0, 529, 625, 19) << "";
        QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(151, 1, 473, 17) << "";
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(1, 1, 150, 17) << "Temps d'affichage";
    }
    void controls() {
        QFETCH(QString, name);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        // control takes a Latin-1 C string, so the row's name is converted first.
        QWidget* widget = control(name.toLatin1().constData());
        QVERIFY(widget);
        QTEST(widget->geometry(), "geometry");
        QTEST(textOf(widget), "text");
    }

    // Clicking the selection button puts it down and then up again without touching Plein Ecran,
    // so the two are not a radio group; NoFocus keeps both out of the tab cycle.
    void speedButtonsAreIndependentToggles() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TSpeedButton* full = Formprincipal->SpeedButton1;
        TSpeedButton* selection = Formprincipal->SpeedButtonSelection;
        QTest::mouseClick(selection, Qt::LeftButton);
        QVERIFY(selection->Down());
        QVERIFY(!full->Down());
        QTest::mouseClick(selection, Qt::LeftButton);
        QVERIFY(!selection->Down());
        QCOMPARE(selection->focusPolicy(), Qt::NoFocus);
        QCOMPARE(full->focusPolicy(), Qt::NoFocus);
    }

    void tabCycle() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Formprincipal));
        // The list appears again at the end to prove the cycle wraps round; speed buttons are
        // absent because they take no focus.
        const QStringList cycle{"ListBox1",         "Edittext",          "CheckBoxgras",
                                "CheckBoxitalique", "TrackBarTaille",    "Buttonvisualiser",
                                "ButtonQuitter",    "CheckBoxMajuscule", "BitBtn1",
                                "ListBox1"};
        Formprincipal->ListBox1->setFocus();
        for (const QString& expected : cycle) {
            QCOMPARE(QApplication::focusWidget()->objectName(), expected);
            // Each key goes to whatever has focus now, so a step that leaves no focused widget
            // would crash on the next compare.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    // Enter from a text box, list, check box or track bar clicks Visualiser, on Quitter or Image
    // de Fond it clicks that button, and with Shift or Ctrl it clicks nothing.
    void enterClicks_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("clicked"); // empty: nothing is clicked
        QTest::newRow("text box") << "Edittext" << Qt::KeyboardModifiers() << "Buttonvisualiser";
        QTest::newRow("list") << "ListBox1" << Qt::KeyboardModifiers() << "Buttonvisualiser";
        QTest::newRow("check box")
            << "CheckBoxgras" << Qt::KeyboardModifiers() << "Buttonvisualiser";
        QTest::newRow("track bar")
            << "TrackBarTaille" << Qt::KeyboardModifiers() << "Buttonvisualiser";
        QTest::newRow("Quitter") << "ButtonQuitter" << Qt::KeyboardModifiers() << "ButtonQuitter";
        QTest::newRow("Image de Fond") << "BitBtn1" << Qt::KeyboardModifiers() << "BitBtn1";
        QTest::newRow("with Shift") << "Edittext" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "";
        QTest::newRow("with Ctrl")
            << "Edittext" << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
    }
    void enterClicks() {
        QFETCH(QString, focused);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, clicked);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QSignalSpy visualiser(Formprincipal->Buttonvisualiser, &QPushButton::clicked);
        QSignalSpy quitter(Formprincipal->ButtonQuitter, &QPushButton::clicked);
        QSignalSpy picture(Formprincipal->BitBtn1, &QPushButton::clicked);
        // Keep the buttons from acting: only which one is clicked matters here.
        Formprincipal->ButtonQuitter->disconnect(Formprincipal);
        Formprincipal->BitBtn1->disconnect(Formprincipal);
        QWidget* target = control(focused.toLatin1().constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return, modifiers);
        QCOMPARE(visualiser.size(), clicked == "Buttonvisualiser" ? 1 : 0);
        QCOMPARE(quitter.size(), clicked == "ButtonQuitter" ? 1 : 0);
        QCOMPARE(picture.size(), clicked == "BitBtn1" ? 1 : 0);
        // Escape must neither close nor hide the main window.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(Formprincipal->isVisible());
    }

    void menuBar() {
        AppFixture app;
        QMenuBar* bar = Formprincipal->menuBar();
        QStringList top;
        for (QAction* item : bar->actions())
            top.append(item->text());
        QCOMPARE(top, QStringList({"&Fichier", "&Lister les typo", "&Filtrer les typo", "&Aide"}));
        // The second and third top-level entries are plain commands without submenus.
        QVERIFY(!bar->actions().at(1)->menu());
        QVERIFY(!bar->actions().at(2)->menu());

        // Separators are recorded as "-" so that their positions are compared too.
        const auto itemsOf = [](QMenu* menu) {
            QStringList items;
            for (QAction* item : menu->actions())
                items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
            return items;
        };
        QCOMPARE(itemsOf(bar->actions().at(0)->menu()),
                 QStringList({"&Ouvrir des polices...", "Ouvrir un do&ssier de polices...",
                              "Polices &installées", "I&nstaller pour moi", "-", "&Visualiser",
                              "&Exporter en PDF...", "-", "É&preuve...", "&Détails...",
                              "&Table des caractères...", "-", "&Quitter"}));
        QCOMPARE(
            itemsOf(bar->actions().at(3)->menu()),
            QStringList({"&Vos commentaires", "&Page d'acceuil d'Orvak", "-", "&A propos..."}));
        // Quitter is the last entry of Fichier; its shortcut is read in native text form.
        QAction* quitter = bar->actions().at(0)->menu()->actions().last();
        QCOMPARE(quitter->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Q"));
    }

    // Plein Ecran toggles maximising; the list then fills the work area less 46 across and 128
    // down, e.g. 1874 by 912 on a 1920 by 1040 work area.
    void fullScreenList() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox* list = Formprincipal->ListBox1;
        QTest::mouseClick(Formprincipal->SpeedButton1, Qt::LeftButton);
        QVERIFY(Formprincipal->maximized());
        const QSize available = Formprincipal->screen()->availableGeometry().size();
        QCOMPARE(list->geometry(), QRect(23, 16, available.width() - 46, available.height() - 128));
        QVERIFY(control("Panel1")->isVisible());

        // Maximised by the program itself: over the work area, and the size stays fixed.
        QCOMPARE(Formprincipal->frameGeometry(), Formprincipal->screen()->availableGeometry());
        QCOMPARE(Formprincipal->minimumSize(), Formprincipal->maximumSize());

        QTest::mouseClick(Formprincipal->SpeedButton1, Qt::LeftButton);
        QVERIFY(!Formprincipal->maximized());
        // Back in normal mode the list sits at (23, 209), not at its start-up place (17, 219).
        QCOMPARE(list->geometry(), QRect(23, 209, 581, 251));
        QCOMPARE(Formprincipal->centralWidget()->size(), QSize(625, 548));
        QCOMPARE(Formprincipal->minimumSize(), Formprincipal->maximumSize());
    }

    // The text colour's box has a sunken 3-D edge: shadowed at its top and left, lit at its
    // bottom and right.
    void textColourBoxIsSunken() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        // Grey leaves room for both a darker and a lighter edge.
        Formprincipal->PanelCouleur->setColor(Qt::gray);
        const QImage box = Formprincipal->PanelCouleur->grab().toImage();
        const int right = box.width() - 1, bottom = box.height() - 1;
        const auto lightness = [&](int x, int y) { return box.pixelColor(x, y).lightness(); };
        // The left edge must be darker than the right one, and the top darker than the bottom.
        QVERIFY(lightness(0, bottom / 2) < lightness(right, bottom / 2));
        QVERIFY(lightness(right / 2, 0) < lightness(right / 2, bottom));
    }

    // A window restored while "Plein Ecran" is down keeps the list at its full-screen size: the
    // bottom panels and the status bar, laid above the list, hide what of it they cover.
    void bottomPanelsCoverTheList() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->PanelCoulFond->setColor(Qt::black);
        QTest::mouseClick(Formprincipal->SpeedButton1, Qt::LeftButton);
        // Restores the window while Plein Ecran stays down, so the list keeps its full-screen
        // size.
        Formprincipal->setMaximized(false);
        QWidget* panel1 = control("Panel1");
        QWidget* statusBar = control("StatusBar1");
        // In central-widget coordinates the list reaches below the status bar, so the panels
        // overlap it.
        QVERIFY(
            Formprincipal->ListBox1->geometry().bottom() >
            statusBar->mapTo(Formprincipal->centralWidget(), statusBar->rect().bottomLeft()).y());
        // Read in logical pixels, whatever the screen's pixel ratio.
        const QImage grabbed = Formprincipal->centralWidget()->grab().toImage();
        // Scaled to the device-independent size so panel coordinates map one to one onto pixels.
        const QImage window = grabbed.scaled(grabbed.deviceIndependentSize().toSize());
        const QColor panelColour = panel1->palette().color(QPalette::Window);
        // Where no button or text is drawn: above the buttons, and left of the status text.
        const QRect above =
            QRect(panel1->mapTo(Formprincipal->centralWidget(), QPoint(23, 0)), QSize(581, 6));
        const QRect status =
            QRect(statusBar->mapTo(Formprincipal->centralWidget(), QPoint(0, 0)), QSize(12, 17));
        for (const QRect& part : {above, status})
            QCOMPARE(pixelsOfColour(window.copy(part), panelColour), part.width() * part.height());
    }

    // Opening Fichier reapplies the current mode, which in normal mode moves the list from its
    // start-up place to (23, 209).
    void fichierMenuReappliesMode() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        TListBox* list = Formprincipal->ListBox1;
        QMenu* fichier = Formprincipal->menuBar()->actions().at(0)->menu();
        QCOMPARE(list->geometry(), QRect(17, 219, 581, 251));
        fichier->popup(QPoint(0, 0));
        fichier->hide();
        QCOMPARE(list->geometry(), QRect(23, 209, 581, 251));

        // In full-screen mode a restored window is maximised again when the menu opens.
        Formprincipal->SpeedButton1->setDown(true);
        fichier->popup(QPoint(0, 0));
        fichier->hide();
        QVERIFY(Formprincipal->maximized());
        Formprincipal->setMaximized(false);
        fichier->popup(QPoint(0, 0));
        fichier->hide();
        QVERIFY(Formprincipal->maximized());
        const QSize available = Formprincipal->screen()->availableGeometry().size();
        QCOMPARE(list->size(), QSize(available.width() - 46, available.height() - 128));
    }

    void ctrlQRunsFichierThenQuitter() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QStringList order;
        // Registers a handler for the Fichier menu that records its turn and runs the Plein Ecran
        // click handler.
        Formprincipal->MainMenu1->onMenuClick(Formprincipal->menuBar()->actions().at(0)->menu(),
                                              [&] {
                                                  order.append("Fichier");
                                                  Formprincipal->SpeedButton1Click();
                                              });
        // The form's connection is cut so that Ctrl+Q is recorded instead of quitting.
        QAction* quitter = Formprincipal->findChild<QAction*>(QStringLiteral("Quitter1"));
        quitter->disconnect(Formprincipal);
        connect(quitter, &QAction::triggered, this, [&] { order.append("Quitter"); });
        // Ctrl+Q from the text box must run the Fichier handler before Quitter fires.
        QTest::keyClick(Formprincipal->Edittext, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(order, QStringList({"Fichier", "Quitter"}));
        // The list's normal-mode place shows that the handler ran with Plein Ecran up.
        QCOMPARE(Formprincipal->ListBox1->geometry(), QRect(23, 209, 581, 251));

        // Offered to the main window's menu from the collection window, even with it hidden.
        order.clear();
        Formprincipal->hide();
        FormListe->show();
        QTest::keyClick(FormListe->ListBox1, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(order, QStringList({"Fichier", "Quitter"}));
    }

    // Minimising the main form hides the collection window, and restoring the main form shows it
    // again.
    void minimisingHidesTheOtherWindows() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        FormListe->show();
        Formprincipal->setWindowState(Qt::WindowMinimized);
        QVERIFY(!FormListe->isVisible());
        Formprincipal->setWindowState(Qt::WindowNoState);
        QVERIFY(FormListe->isVisible());
    }

    // Each row carries an OpenModal callable that opens one modal window.
    void minimisingTakesAModalWindowAlong_data() { addModalWindowRows(); }

    // A modal window goes and comes back with the main window, iconified rather than hidden, so
    // that it stays open and modal.
    void minimisingTakesAModalWindowAlong() {
        QFETCH(OpenModal, openModal);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        FormListe->show();
        bool opened = false;
        bool away = false;
        bool back = false;
        // The checks run inside the callback and are kept in flags, tested after openModal
        // returns; opened proves the callback ran at all, and the modal is closed at the end of
        // the callback.
        whenModalOpens<QWidget>([&](QWidget& modal) {
            opened = true;
            Formprincipal->setWindowState(Qt::WindowMinimized);
            away = modal.isMinimized() && modal.isVisible() && !FormListe->isVisible();
            Formprincipal->setWindowState(Qt::WindowNoState);
            back = !modal.isMinimized() && modal.isVisible() && FormListe->isVisible();
            modal.close();
        });
        openModal();
        QVERIFY(opened);
        QVERIFY(away);
        QVERIFY(back);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
