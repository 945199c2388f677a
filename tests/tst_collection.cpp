/*
 * Tests the collection window (FormListe): its fixed look, how the main window (Formprincipal)
 * shows it, hides it and brings it back, drag and drop from the main font list, its file menu, and
 * the open and save dialogs with the error boxes they raise. Each slot first builds an AppFixture,
 * and later checks its boxes list for the message boxes that were raised. The helpers read and
 * fill the list, drive a drag with synthetic mouse events, and swap the file dialog runner so that
 * menu items get an answer without a dialog being shown. Slots ending in _data give rows that the
 * slot of the same name reads with QFETCH and QTEST.
 */
#include "AppFixture.h"
#include "Dialogs.h"
#include "FileKinds.h"
#include "ModalDriver.h"
#include "ModalWindows.h"
#include "Screen.h"
#include "SpeedButton.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The list's current rows as plain strings, in display order, for comparison with expected lists.
QStringList entries() {
    return FormListe->ListBox1->Items()->toStringList();
}

void addEntries(const QStringList& names) {
    for (const QString& name : names)
        FormListe->ListBox1->Items()->Add(name);
}

// Viewport coordinates of the row's centre, which are what QTest mouse calls on the viewport
// expect.
QPoint rowCentre(TListBox& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).center();
}

// The pointer pressed on a row of a list, moved and released at a point of the screen.
void dragRow(TListBox& source, int row, const QPoint& releaseAtGlobal) {
    QWidget* viewport = source.viewport();
    const QPoint pressAt = rowCentre(source, row);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pressAt);
    // Moves are sent as hand-built events so that the buttons field says the left button is still
    // held. The local position is mapped from the global one, so the event stays consistent even
    // when the point lies outside the source widget.
    const auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, viewport->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The first move stays 6 pixels below the press, inside the source. The second carries the
    // pointer to the target, so the list sees a move that starts from the press point.
    send(QEvent::MouseMove, viewport->mapToGlobal(pressAt) + QPoint(0, 6), Qt::LeftButton);
    send(QEvent::MouseMove, releaseAtGlobal, Qt::LeftButton);
    // On release the held-buttons set is empty, while the button argument still names the left
    // button that was let go.
    send(QEvent::MouseButtonRelease, releaseAtGlobal, Qt::NoButton);
}

QPoint globalCentreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Both windows on screen, side by side, so that the pointer can travel from one to the other.
bool showBothWindows() {
    // The main window sits at x = 300 and the collection at x = 0, so both are on screen at once.
    // The && makes the wait stop at the first window that is not exposed.
    Formprincipal->move(300, 0);
    FormListe->move(0, 0);
    Formprincipal->show();
    FormListe->show();
    return QTest::qWaitForWindowExposed(Formprincipal) && QTest::qWaitForWindowExposed(FormListe);
}

// Triggers a menu item of the collection window whose file dialog answers with a name (or is
// cancelled, with none) without being shown; "look" sees the dialog as it was prepared.
void chooseFile(const char* item, const std::optional<QString>& answer,
                const std::function<void(QFileDialog&)>& look = {}) {
    // setFileDialogRunner returns the runner it replaces, and that runner is put back after the
    // trigger. The lambda holds answer and look by reference, which holds up because trigger runs
    // the action synchronously.
    const FileDialogRunner real = setFileDialogRunner([&](QFileDialog& dialog) {
        if (look)
            look(dialog);
        // A given answer becomes a one-path selection. nullopt stands for a cancelled dialog.
        return answer ? std::optional(QStringList{*answer}) : std::nullopt;
    });
    // The menu action is looked up by its object name. For example, "Ouvrir1" is the item whose
    // dialog is titled "Ouvrir" in fileDialogs_data.
    FormListe->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    setFileDialogRunner(real);
}

void openFile(const QString& path) {
    chooseFile("Ouvrir1", path);
}

void saveFile(const QString& path) {
    chooseFile("Enregistrersous1", path);
}

} // namespace

// QtTest runs each private slot as a test case, in declaration order.
class TestCollection : public QObject {
    Q_OBJECT
private slots:
    // Checks the window's state right after the fixture is built, before it has ever been shown.
    void window() {
        AppFixture app;
        QVERIFY(!FormListe->isVisible());
        QCOMPARE(FormListe->windowTitle(),
                 QStringLiteral("Drevik's Program - Orvak - Glyphora..."));
        QCOMPARE(FormListe->pos(), QPoint(286, 211));
        QCOMPARE(FormListe->centralWidget()->size(), QSize(274, 244));
        QVERIFY(FormListe->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!FormListe->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(FormListe->ListBox1->geometry(), QRect(10, 37, 256, 165));
        QCOMPARE(FormListe->Button1->text(), QStringLiteral("Fermer"));
        // The toggle starts pressed, with the caption that offers to hide the main window.
        QVERIFY(FormListe->SpeedButtonCacher->Down());
        QCOMPARE(FormListe->SpeedButtonCacher->text(), QStringLiteral("Cacher Glyphora"));
        // The two delete buttons are found by object name. They carry only an icon and a tooltip.
        const auto* remove = FormListe->findChild<TSpeedButton*>(QStringLiteral("SpeedButton1"));
        const auto* removeAll = FormListe->findChild<TSpeedButton*>(QStringLiteral("SpeedButton2"));
        QCOMPARE(remove->toolTip(), QStringLiteral("Supprimer"));
        QCOMPARE(removeAll->toolTip(), QStringLiteral("Tout supprimer"));
        QVERIFY(!remove->icon().isNull());
        QVERIFY(!removeAll->icon().isNull());
        // One row is added so that rowHeight(0) has a row to measure.
        FormListe->ListBox1->Items()->Add(QStringLiteral("DejaVu Sans"));
        QCOMPARE(FormListe->ListBox1->Items()->rowHeight(0), 13);
        // The rows are drawn in the window's font, which fits them.
        const QFont rows = FormListe->ListBox1->listFont().toQFont();
        QCOMPARE(rows.family(), FormListe->font().family());
        QCOMPARE(rows.pointSize(), 8);
        QCOMPARE(FormListe->font().pointSize(), 8);
    }

    // Closing and reopening through the main window's item keeps the same rows and the position
    // the window was moved to.
    void listerLesTypoShowsTheSameWindow() {
        AppFixture app;
        addEntries({"A", "B"});
        FormListe->SpeedButtonCacher->setDown(false);
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowExposed(FormListe));
        FormListe->move(40, 50);
        FormListe->Close();
        QVERIFY(!FormListe->isVisible());
        Formprincipal->Listerlestypo1Click();
        QCOMPARE(entries(), QStringList({"A", "B"}));
        QCOMPARE(FormListe->pos(), QPoint(40, 50));
    }

    // A window manager offers to iconify the window, which has no minimise box of its own.
    void listerLesTypoBringsBackAnIconifiedWindow() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        addEntries({"A", "B"});
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowExposed(FormListe));
        FormListe->move(40, 50);
        // Minimised through the window state, as a window manager would do it. The next click on
        // the main window's item must restore and activate the window at its old place and size.
        FormListe->setWindowState(FormListe->windowState() | Qt::WindowMinimized);
        Formprincipal->Listerlestypo1Click();
        QVERIFY(FormListe->isVisible());
        QVERIFY(!FormListe->isMinimized());
        QTRY_VERIFY(FormListe->isActiveWindow());
        QCOMPARE(FormListe->pos(), QPoint(40, 50));
        QCOMPARE(FormListe->centralWidget()->size(), QSize(274, 244));
        QCOMPARE(entries(), QStringList({"A", "B"}));
    }

    void modalWindowsStandAboveIt_data() { addModalWindowRows(); }

    // While a modal window is open the window no longer stays on top, so that the dialog stands
    // above it; it is neither hidden nor made again on the way, and stays on top once more when
    // the dialog has closed.
    void modalWindowsStandAboveIt() {
        // Each row opens a different modal window, as given by addModalWindowRows.
        QFETCH(OpenModal, openModal);
        AppFixture app;
        QVERIFY(showBothWindows());
        // The QWindow pointer is kept so that a recreated native window can be detected. Changing
        // a shown widget's flags can hide it and replace its handle.
        QWindow* window = FormListe->windowHandle();
        const QPoint place = FormListe->pos();
        bool opened = false;
        bool onTop = true;
        bool shown = false;
        // Runs while the modal window is open, records the collection window's state at that
        // moment, then closes the modal so that openModal returns.
        whenModalOpens<QWidget>([&](QWidget& modal) {
            opened = true;
            onTop = window->flags().testFlag(Qt::WindowStaysOnTopHint);
            shown = FormListe->windowHandle() == window && window->isVisible();
            modal.close();
        });
        openModal();
        QVERIFY(opened);
        QVERIFY(!onTop);
        QVERIFY(shown);
        // After the dialog closes, both the native window and the widget have the stay-on-top flag
        // again.
        QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(FormListe->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(FormListe->windowHandle(), window);
        QCOMPARE(FormListe->pos(), place);
    }

    void deleteSelected() {
        AppFixture app;
        addEntries({"A", "B", "C"});
        FormListe->SpeedButton1Click(); // nothing selected: nothing happens
        QCOMPARE(entries(), QStringList({"A", "B", "C"}));
        FormListe->ListBox1->setItemIndex(1);
        FormListe->SpeedButton1Click();
        QCOMPARE(entries(), QStringList({"A", "C"}));
        // Deleting clears the selection to -1, so the third click deletes nothing.
        QCOMPARE(FormListe->ListBox1->ItemIndex(), -1);
        FormListe->SpeedButton1Click();
        QCOMPARE(entries(), QStringList({"A", "C"}));
        // Deleting raises no message box, even when nothing is selected.
        QVERIFY(app.boxes.isEmpty());
    }

    void deleteAll() {
        AppFixture app;
        // Clearing an already empty list is harmless. The menu item below clears the list in the
        // same way.
        FormListe->SpeedButton2Click();
        QVERIFY(entries().isEmpty());
        addEntries({"A", "B"});
        FormListe->findChild<QAction*>(QStringLiteral("Supprimertoutesleslignes1"))->trigger();
        QVERIFY(entries().isEmpty());
    }

    void toggleAndFermer_data() {
        QTest::addColumn<QString>("actions"); // t: toggle clicked, f: "Fermer", c: close box
        QTest::addColumn<bool>("mainVisible");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("caption");
        QTest::newRow("toggle hides the main window") << "t" << false << false << "Voir Glyphora";
        QTest::newRow("toggle twice shows it again") << "tt" << true << true << "Cacher Glyphora";
        QTest::newRow("Fermer with the main window shown")
            << "f" << true << true << "Cacher Glyphora";
        QTest::newRow("Fermer with the main window hidden")
            << "tf" << true << true << "Cacher Glyphora";
        QTest::newRow("close box with the main window hidden")
            << "tc" << true << true << "Cacher Glyphora";
    }
    // Replays the action letters in order, then checks the main window, the toggle and its
    // caption.
    void toggleAndFermer() {
        QFETCH(QString, actions);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Listerlestypo1Click();
        for (QChar action : actions) {
            if (action == QLatin1Char('t'))
                QTest::mouseClick(FormListe->SpeedButtonCacher, Qt::LeftButton);
            else if (action == QLatin1Char('f'))
                QTest::mouseClick(FormListe->Button1, Qt::LeftButton);
            else
                FormListe->close();
        }
        QTEST(Formprincipal->isVisible(), "mainVisible");
        QTEST(FormListe->SpeedButtonCacher->Down(), "down");
        QTEST(FormListe->SpeedButtonCacher->text(), "caption");
        // The collection window stays open only when the last action was the toggle. Both "Fermer"
        // and the close box hide it.
        QCOMPARE(FormListe->isVisible(), actions.back() == QLatin1Char('t'));
    }

    void quitterItemClosesLikeFermer() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Listerlestypo1Click();
        // The toggle hides the main window first. Quitter must then show it again and set the
        // toggle back down, as Fermer does.
        QTest::mouseClick(FormListe->SpeedButtonCacher, Qt::LeftButton);
        FormListe->findChild<QAction*>(QStringLiteral("Fermer1"))->trigger();
        QVERIFY(Formprincipal->isVisible());
        QVERIFY(!FormListe->isVisible());
        QVERIFY(FormListe->SpeedButtonCacher->Down());
    }

    void focusStartsOnFermerAndEnterCloses() {
        AppFixture app;
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowActive(FormListe));
        // When the window first opens, the focus is on Fermer, so Return closes it.
        QCOMPARE(QApplication::focusWidget(), FormListe->Button1);
        QTest::keyClick(FormListe->Button1, Qt::Key_Return);
        QVERIFY(!FormListe->isVisible());

        // The window keeps the control that had the focus last; Enter on the list does nothing.
        Formprincipal->Listerlestypo1Click();
        // The focus is moved to the list before closing, and on reopening it is expected back
        // there.
        FormListe->ListBox1->setFocus();
        FormListe->Close();
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowActive(FormListe));
        QCOMPARE(QApplication::focusWidget(), FormListe->ListBox1);
        QTest::keyClick(FormListe->ListBox1, Qt::Key_Return);
        QVERIFY(FormListe->isVisible());
        // Neither Return nor Escape closes the window while the list has the focus.
        QTest::keyClick(FormListe->ListBox1, Qt::Key_Escape);
        QVERIFY(FormListe->isVisible());
    }

    void dropFromMainListAddsItsFamily() {
        AppFixture app;
        QVERIFY(showBothWindows());
        addEntries({"A", "B", "C"});
        TListBox& main = *Formprincipal->ListBox1;
        // Dropping row 2 of the main list appends Screen->Fonts.at(2). Main list rows follow
        // Screen->Fonts in order.
        dragRow(main, 2, globalCentreOf(FormListe->ListBox1->viewport()));
        QCOMPARE(entries(), QStringList({"A", "B", "C", Screen->Fonts.at(2)}));
        QCOMPARE(FormListe->ListBox1->ItemIndex(), -1);
        // Once the drop is done, the drag state is over and no override cursor is left in place.
        QVERIFY(!main.dragging());
        QVERIFY(!QApplication::overrideCursor());
    }

    void dropElsewhereAddsNothing() {
        AppFixture app;
        QVERIFY(showBothWindows());
        TListBox& main = *Formprincipal->ListBox1;
        // Drops on the text field and back on the main list itself add nothing.
        dragRow(main, 1, globalCentreOf(Formprincipal->Edittext));
        dragRow(main, 1, globalCentreOf(&main));
        QVERIFY(entries().isEmpty());
        // The press that began the drag still shows row 1's family in the label, as a click would.
        QCOMPARE(Formprincipal->FontLabel->text(), Screen->Fonts.at(1));
    }

    // A drag that starts and ends inside the collection appends the label's text. In the second
    // row that text is empty, and an empty row is added.
    void dropFromCollectionItselfAddsTheLabel_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("a family shown below the main list") << "Liberation Mono";
        QTest::newRow("nothing clicked yet") << "";
    }
    void dropFromCollectionItselfAddsTheLabel() {
        QFETCH(QString, label);
        AppFixture app;
        QVERIFY(showBothWindows());
        Formprincipal->FontLabel->setText(label);
        addEntries({"A", "B"});
        TListBox& collection = *FormListe->ListBox1;
        dragRow(collection, 0, globalCentreOf(collection.viewport()));
        QCOMPARE(entries(), QStringList({"A", "B", label}));
    }

    void shortPressIsJustAClick() {
        AppFixture app;
        QVERIFY(showBothWindows());
        TListBox& main = *Formprincipal->ListBox1;
        QWidget* viewport = main.viewport();
        const QPoint at = rowCentre(main, 3);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // A move of 4,4 pixels with the button held must not start a drag. The release then counts
        // as a click on row 3: its family shows in the label and nothing is added.
        QMouseEvent move(QEvent::MouseMove, at + QPoint(4, 4),
                         viewport->mapToGlobal(at + QPoint(4, 4)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QVERIFY(!main.dragging());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(4, 4));
        QCOMPARE(Formprincipal->FontLabel->text(), Screen->Fonts.at(3));
        QVERIFY(entries().isEmpty());
    }

    void fileMenu() {
        AppFixture app;
        QStringList items;
        for (const QAction* action :
             FormListe->findChild<QMenu*>(QStringLiteral("Fichier1"))->actions())
            items << action->text();
        // The empty strings are the menu's separators.
        QCOMPARE(items, QStringList({"&Ouvrir...", "&Enregistrer sous...", "",
                                     "É&preuve de la liste...", "", "&Supprimer ligne",
                                     "Supprimer &toutes les lignes", "", "&Quitter"}));
    }

    void fileDialogs_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        // The enums are stored as int so that the columns use a type QTest already knows.
        QTest::addColumn<int>("acceptMode");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("Ouvrir") << "Ouvrir1"
                                << "Ouvrir" << int(QFileDialog::AcceptOpen)
                                << int(QFileDialog::ExistingFile);
        QTest::newRow("Enregistrer sous")
            << "Enregistrersous1"
            << "Enregistrer sous" << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
    }
    void fileDialogs() {
        QFETCH(QString, item);
        AppFixture app;
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("collection.txt"));
        writeFile(chosen, "A\n");
        addEntries({"A"});
        const QByteArray name = item.toLatin1();
        QStringList seen;
        // The first call cancels, and the callback checks how the dialog was prepared: title,
        // modes, filters, the txt suffix and the home folder as start.
        chooseFile(name, std::nullopt, [&](QFileDialog& dialog) {
            QTEST(dialog.windowTitle(), "title");
            QTEST(int(dialog.acceptMode()), "acceptMode");
            QTEST(int(dialog.fileMode()), "fileMode");
            QCOMPARE(dialog.nameFilters(),
                     QStringList({"Fichiers texte (*.txt)", "Tous les fichiers (*)"}));
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
            QCOMPARE(dialog.directory(), QDir::home());
        });
        // Cancelled: nothing read, nothing written.
        QCOMPARE(entries(), QStringList({"A"}));
        QCOMPARE(contentOf(chosen), QByteArray("A\n"));

        // Once a file is chosen, the dialog opens on it.
        chooseFile(name, chosen);
        chooseFile(name, std::nullopt, [&](QFileDialog& dialog) { seen = dialog.selectedFiles(); });
        QCOMPARE(seen, QStringList({chosen}));
        QVERIFY(app.boxes.isEmpty());
    }

    void saveDialogAddsTheExtension() {
        AppFixture app;
        QVERIFY(showBothWindows());
        QTemporaryDir dir;
        addEntries({"DejaVu Sans"});
        QString title;
        // Here the real dialog runs modally. The callback picks a name without an extension and
        // accepts it.
        whenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            dialog.selectFile(dir.filePath(QStringLiteral("ma collection")));
            // accept is reached through QDialog, where it is public. The call still dispatches to
            // the file dialog's override.
            static_cast<QDialog&>(dialog).accept();
        });
        FormListe->findChild<QAction*>(QStringLiteral("Enregistrersous1"))->trigger();
        QCOMPARE(title, QStringLiteral("Enregistrer sous"));
        // The defaultSuffix turns "ma collection" into "ma collection.txt".
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("ma collection.txt"))),
                 QByteArray("DejaVu Sans\n"));
    }

    void saveThenOpen_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::newRow("into an emptied list") << QStringList();
        QTest::newRow("appended to a list") << QStringList({"Liberation Sans", "DejaVu Sans Mono"});
    }
    void saveThenOpen() {
        QFETCH(QStringList, existing);
        AppFixture app;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("collection.txt"));
        // An older, longer file is replaced whole.
        writeFile(path, QByteArray(1000, 'x'));
        // The names include brackets and accented letters, and are saved as UTF-8, one per line,
        // each ending in a newline.
        const QStringList names = {"Nimbus Sans [UKWN]", "Éléphant Gras", "DejaVu Sans Mono"};
        addEntries(names);
        saveFile(path);
        QCOMPARE(contentOf(path),
                 QStringLiteral("Nimbus Sans [UKWN]\nÉléphant Gras\nDejaVu Sans Mono\n").toUtf8());
        // The list is cleared, the existing rows are put back, and opening appends the saved names
        // after them with no row selected.
        FormListe->SpeedButton2Click();
        addEntries(existing);
        openFile(path);
        QCOMPARE(entries(), existing + names);
        QCOMPARE(FormListe->ListBox1->ItemIndex(), -1);
        QVERIFY(app.boxes.isEmpty());
    }

    void openReadsTextAsEditorsWriteIt_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("empty lines") << QByteArray("\nA\n\n\nB\n\n") << QStringList({"A", "B"});
        QTest::newRow("CRLF") << QByteArray("A\r\n\r\nB C\r\n") << QStringList({"A", "B C"});
        // The leading UTF-8 byte-order mark is dropped, and a last line with no newline is still
        // read.
        QTest::newRow("byte-order mark, no final line end")
            << QByteArray("\xEF\xBB\xBF\xC3\x89l\xC3\xA9phant Gras\nB")
            << QStringList({"Éléphant Gras", "B"});
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("spaces and tabs around names")
            << QByteArray("  A\t\n\t B C  \r\n") << QStringList({"A", "B C"});
        QTest::newRow("lines of spaces and tabs")
            << QByteArray(" \n\t\nA\n  \t \r\n") << QStringList({"A"});
    }
    // Each line is trimmed of spaces and tabs, blank lines are skipped, and the rest is appended
    // after the existing X.
    void openReadsTextAsEditorsWriteIt() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, added);
        AppFixture app;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("collection.txt"));
        writeFile(path, content);
        addEntries({"X"});
        openFile(path);
        QCOMPARE(entries(), QStringList{"X"} + added);
        QVERIFY(app.boxes.isEmpty());
    }

    void openFailureKeepsTheList_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // written into the file, unless it is "name/"
        QTest::addColumn<QString>("message");
        const QString cannotOpen = QStringLiteral("Ne peut ouvrir le fichier %1.");
        const QString notText = QStringLiteral("Le fichier %1 n'est pas un texte UTF-8.");
        // A name ending in "/" makes the test create a folder rather than a file.
        QTest::newRow("a folder") << "dossier/" << QByteArray() << cannotOpen;
        QTest::newRow("a missing file") << "absent.txt" << QByteArray() << cannotOpen;
        // The length 6 is given explicitly because the literal contains NUL bytes.
        QTest::newRow("NUL bytes") << "image.bmp" << QByteArray("BM\0\0A\n", 6) << notText;
        QTest::newRow("Latin-1 text") << "latin1.txt" << QByteArray("Caf\xE9\nB\n") << notText;
        QTest::newRow("a cut sequence at the end") << "cut.txt" << QByteArray("A\n\xC3") << notText;
        // A content starting with "->" makes a symbolic link to the path that follows it.
        QTest::newRow("a link to /dev/zero")
            << "zero.txt" << QByteArray("->/dev/zero") << cannotOpen;
        // A content of "|" makes a FIFO in place of a file.
        QTest::newRow("a pipe") << "pipe.txt" << QByteArray("|") << cannotOpen;
        // This marker makes a sparse file of 64 * 1024 * 1024 + 1 = 67,108,865 bytes.
        QTest::newRow("larger than any list of families")
            << "large.txt" << QByteArray("64 MiB + 1")
            << QStringLiteral("Le fichier %1 est trop grand pour une liste de familles.");
    }
    // A failed open must leave the rows and the selection as they were, and raise exactly one
    // error box with the path put into the message.
    void openFailureKeepsTheList() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        AppFixture app;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (content.startsWith("->")) {
            QVERIFY(QFile::link(QString::fromLatin1(content.mid(2)), path));
        } else if (content == "|") {
            // mkfifo returns 0 on success. Mode 0600 lets only the owner read and write.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (content == "64 MiB + 1") {
            // Sparse: it takes no room on the disk.
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(64 * 1024 * 1024 + 1));
        } else if (!content.isEmpty()) {
            writeFile(path, content);
        }
        addEntries({"A", "B"});
        FormListe->ListBox1->setItemIndex(1);
        openFile(path);
        QCOMPARE(entries(), QStringList({"A", "B"}));
        QCOMPARE(FormListe->ListBox1->ItemIndex(), 1);
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().title, QStringLiteral("Glyphora"));
        QCOMPARE(app.boxes.first().text, message.arg(path));
    }

    void saveFailureLeavesEverythingAsItWas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("diskFills");
        QTest::addColumn<QString>("reason");
        QTest::newRow("under a missing folder")
            << "absent/collection.txt" << false << "le dossier n'existe pas";
        QTest::newRow("a folder") << "dossier" << false << "c'est un dossier";
        QTest::newRow("a disk that fills up, over a file")
            << "collection.txt" << true << "le fichier dépasse la taille permise";
        QTest::newRow("a pipe nobody reads") << "tube" << false << "aucun programme ne lit ce tube";
    }
    void saveFailureLeavesEverythingAsItWas() {
        QFETCH(QString, name);
        QFETCH(bool, diskFills);
        QFETCH(QString, reason);
        AppFixture app;
        QTemporaryDir dir;
        // The folder, the old file and the pipe exist in every row, so the listing below can show
        // that a failed save left no new entry behind.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dossier")));
        const QString existing = dir.filePath(QStringLiteral("collection.txt"));
        writeFile(existing, "Ancienne\n");
        const QString pipe = dir.filePath(QStringLiteral("tube"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // 100 rows, "Famille 0" to "Famille 99", make 10 × 10 + 90 × 11 = 1090 bytes, well past
        // the 256-byte limit used below.
        for (int i = 0; i < 100; ++i)
            addEntries({QStringLiteral("Famille %1").arg(i)});

        const QString path = dir.filePath(name);
        // The current file size limit is saved so that it can be restored right after the save.
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        if (diskFills) {
            // Writing past the limit fails with EFBIG, as on a full disk, even for root.
            std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is lowered to 256 bytes. The hard limit stays as it was, so the
            // old limit can be restored.
            const rlimit small{256, unlimited.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        saveFile(path);
        setrlimit(RLIMIT_FSIZE, &unlimited);

        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().text,
                 QStringLiteral("Ne peut créer le fichier %1 : %2.").arg(path, reason));
        // Hidden and system entries are listed too, so a leftover temporary file, or a pipe
        // replaced by something else, would show up here.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"collection.txt", "dossier", "tube"}));
        QCOMPARE(fileKindOf(pipe), QStringLiteral("pipe"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("dossier"))).isEmpty());
        QCOMPARE(contentOf(existing), QByteArray("Ancienne\n"));
    }

    // A program waiting for its input at the end of a pipe gets the collection as a file would.
    void saveIntoAPipe() {
        AppFixture app;
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("tube"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The read end is opened non-blocking first, so this open does not wait for a writer and
        // the save then finds a reader on the pipe.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        addEntries({"Nimbus Sans [UKWN]", "Éléphant Gras"});
        saveFile(pipe);
        QByteArray received(4096, '\0');
        // A single read of up to 4096 bytes. qMax turns a failed read (-1) into an empty array.
        received.resize(qMax<ssize_t>(0, ::read(reader, received.data(), received.size())));
        ::close(reader);
        QVERIFY(app.boxes.isEmpty());
        QCOMPARE(received, QStringLiteral("Nimbus Sans [UKWN]\nÉléphant Gras\n").toUtf8());
        // The save must write through the pipe, not replace it with a regular file.
        QCOMPARE(fileKindOf(pipe), QStringLiteral("pipe"));
    }

    void fullListReportsAndKeepsEntries() {
        AppFixture app;
        addEntries({"A", "B"});
        // A capacity of 2 makes the two-row list full.
        FormListe->ListBox1->Items()->setCapacity(2);
        QVERIFY(app.showMainWindow());
        TListBox& main = *Formprincipal->ListBox1;
        // Double-clicking a row of the main list tries to add its family. The full list refuses it
        // with an error box and keeps its rows.
        QTest::mouseDClick(main.viewport(), Qt::LeftButton, {}, rowCentre(main, 0));
        QCOMPARE(entries(), QStringList({"A", "B"}));
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().title, QStringLiteral("Glyphora"));
        QCOMPARE(app.boxes.first().text, QStringLiteral("Ne peut insérer une ligne."));
    }
};

// Generates main(), which creates the application object the windows need and runs the slots of
// TestCollection.
QTEST_MAIN(TestCollection)
#include "tst_collection.moc"
