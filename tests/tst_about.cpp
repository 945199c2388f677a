/*
 * Tests of the About box and the start-up splash, both shown by TFormLogo. Most tests build an
 * AppFixture and arm whenModalOpens with a callback, then trigger the menu item or handler. That
 * call returns only once the box is closed, because the callback runs from a timer inside the
 * box's modal loop. What the callback sees is kept in locals and checked after the call, since the
 * box is by then hidden and frameless again. The last test runs the real start-up on an
 * application of its own, without the fixture.
 */
#include "AppFixture.h"
#include "Maker.h"
#include "ModalDriver.h"
#include "Shell.h"
#include "Startup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the box looked like while open. It must be recorded inside the callback, because after
// closing the same window is frameless, with no border, and hidden.
struct AboutBoxState {
    bool visible = false;
    bool modal = false;
    Qt::WindowFlags flags;
    TForm::BorderStyle border = TForm::BorderStyle::None;
    QString title;
    QPoint framePosition;
    QSize outerSize;
};

// Opens the About box from a menu item and closes it by its close box, moved first if asked,
// recording what it looked like while open.
AboutBoxState openAndCloseAboutBox(QAction* item, std::optional<QPoint> moveTo = {}) {
    // Left default when the box never opens, so visible and modal are false and the caller's
    // checks fail instead of passing by accident.
    AboutBoxState seen;
    whenModalOpens<TFormLogo>([&](TFormLogo& box) {
        QVERIFY2(QTest::qWaitForWindowExposed(&box), "the About box was not exposed");
        QTest::qWait(20); // let the frame be known and the window placed
        // Filled in the order of AboutBoxState's fields; framePosition and outerSize come from the
        // frame geometry, so they include the title bar and border.
        seen = {box.isVisible(),           QApplication::activeModalWidget() == &box,
                box.windowFlags(),         box.borderStyle(),
                box.windowTitle(),         box.frameGeometry().topLeft(),
                box.frameGeometry().size()};
        // Moving before closing lets a later opening show whether the box keeps the place it was
        // left at.
        if (moveTo)
            box.move(*moveTo);
        box.close();
    });
    // Must come after whenModalOpens: trigger does not return until the box's loop has ended, and
    // by then the callback has filled seen.
    item->trigger();
    return seen;
}

// Gives nullptr when the window has no action of that name; the callers dereference it unchecked.
QAction* item(QWidget* window, const char* name) {
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void contents() {
        AppFixture app;
        auto label = [](const char* name) {
            return FormLogo->findChild<QLabel*>(QString::fromLatin1(name));
        };
        QCOMPARE(label("Label2")->text(), QStringLiteral("Developpeur : ") + Maker::developer);
        QCOMPARE(label("Label3")->text(), QStringLiteral("Version : 1.02"));
        QCOMPARE(label("Label4")->text(), QStringLiteral("Mail : ") + Maker::mailAddress);
        QCOMPARE(label("Label5")->text(), QStringLiteral("Web : ") + Maker::homePage);
        QCOMPARE(label("Image2")->pixmap().size(), QSize(27, 29));
        QCOMPARE(label("Image1")->pixmap().size(), QSize(319, 146));
        QCOMPARE(FormLogo->centralWidget()->size(), QSize(397, 289));
        QCOMPARE(FormLogo->borderStyle(), TForm::BorderStyle::None);
        QVERIFY(FormLogo->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(FormLogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!FormLogo->isVisible());
    }

    void aboutBoxFromBothMenus_data() {
        QTest::addColumn<bool>("fromCollection");
        QTest::newRow("main window") << false;
        QTest::newRow("collection window") << true;
    }
    void aboutBoxFromBothMenus() {
        QFETCH(bool, fromCollection);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        FormListe->show();
        QAction* about =
            fromCollection ? item(FormListe, "Apropos1") : item(Formprincipal, "Apropos2");
        // Opened twice, so that the second opening shows the first closing put back the frameless
        // state and let the box open modally again.
        for (int time = 0; time < 2; ++time) {
            const AboutBoxState open = openAndCloseAboutBox(about);
            QVERIFY(open.visible);
            QVERIFY(open.modal);
            // A title bar with the caption and a close box only.
            QVERIFY(open.flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!open.flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!open.flags.testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(open.border, TForm::BorderStyle::Dialog);
            QCOMPARE(open.title, QStringLiteral("Orvak - Glyphora..."));
            QCOMPARE(open.outerSize, QSize(397, 289));
            QVERIFY(!FormLogo->isVisible());
            QCOMPARE(FormLogo->borderStyle(), TForm::BorderStyle::None);
            QVERIFY(FormLogo->windowFlags().testFlag(Qt::FramelessWindowHint));
        }
        QVERIFY(Formprincipal->isVisible());
    }

    void centredFirstThenWhereLeft() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        QAction* about = item(Formprincipal, "Apropos2");
        const AboutBoxState first = openAndCloseAboutBox(about, QPoint(30, 40));
        const QRect screen = FormLogo->screen()->geometry();
        // Centred by the frame on the screen with integer division: on a 1920x1080 screen,
        // ((1920-397)/2, (1080-289)/2) = (761, 395).
        QCOMPARE(first.framePosition,
                 QPoint((screen.width() - 397) / 2, (screen.height() - 289) / 2));
        const AboutBoxState second = openAndCloseAboutBox(about);
        // The second opening keeps the place the first was moved to, instead of centring again.
        QCOMPARE(second.framePosition, QPoint(30, 40));
    }

    // Without a window manager nothing else would close the box.
    void closesFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier);
    }
    void closesFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        bool keyPressed = false;
        whenModalOpens<TFormLogo>([&](TFormLogo& box) {
            keyPressed = true;
            QTest::keyClick(&box, Qt::Key(key), modifiers);
        });
        Formprincipal->Apropos2Click();
        // keyPressed shows the callback ran; without it the checks below would pass for a box that
        // never opened.
        QVERIFY(keyPressed);
        QVERIFY(!FormLogo->isVisible());
        QCOMPARE(FormLogo->borderStyle(), TForm::BorderStyle::None);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Iconified, by the window manager or with the main window, the box stays open and modal
    // until it is closed; then the program takes input again.
    void staysModalWhileIconified_data() {
        QTest::addColumn<bool>("withMainWindow");
        QTest::newRow("the About box") << false;
        QTest::newRow("the main window") << true;
    }
    void staysModalWhileIconified() {
        QFETCH(bool, withMainWindow);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        bool modalWhileIconified = false;
        bool modalOnceRestored = false;
        bool closedByTest = false;
        whenModalOpens<TFormLogo>([&](TFormLogo& box) {
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            // The cast gives both branches the type TForm&, so the same minimise and restore steps
            // act on either window.
            TForm& iconified = withMainWindow ? static_cast<TForm&>(*Formprincipal) : box;
            iconified.setWindowState(iconified.windowState() | Qt::WindowMinimized);
            // The waits let the window system apply each state change before it is read.
            QTest::qWait(20);
            modalWhileIconified = box.isMinimized() && QApplication::activeModalWidget() == &box;
            iconified.setWindowState(iconified.windowState() & ~Qt::WindowMinimized);
            QTest::qWait(20);
            modalOnceRestored =
                !box.isMinimized() && box.isVisible() && QApplication::activeModalWidget() == &box;
            closedByTest = true;
            box.close();
        });
        Formprincipal->Apropos2Click();
        // Fails when minimising ended the modal loop, because Apropos2Click then returned without
        // the callback having closed the box.
        QVERIFY2(closedByTest, "the modal showing ended before the box was closed");
        QVERIFY(modalWhileIconified);
        QVERIFY(modalOnceRestored);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!FormLogo->isVisible());
        // Shown again later, it comes up neither iconified nor without its modality.
        const AboutBoxState again = openAndCloseAboutBox(item(Formprincipal, "Apropos2"));
        QVERIFY(again.visible);
        QVERIFY(again.modal);
        QVERIFY(!FormLogo->isMinimized());
    }

    void noShortcutWhileAboutBoxIsOpen() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        bool quitRan = false;
        // Drops Formprincipal's connections to the quit action so that Ctrl+Q sets a flag instead
        // of quitting.
        item(Formprincipal, "Quitter1")->disconnect(Formprincipal);
        connect(item(Formprincipal, "Quitter1"), &QAction::triggered, this,
                [&] { quitRan = true; });
        whenModalOpens<TFormLogo>([&](TFormLogo& box) {
            QTest::keyClick(&box, Qt::Key_Q, Qt::ControlModifier);
            // Ctrl+Q goes both to the box and to the main window's edit field while the box is
            // modal; neither must reach the quit action.
            QTest::keyClick(Formprincipal->Edittext, Qt::Key_Q, Qt::ControlModifier);
            box.close();
        });
        Formprincipal->Apropos2Click();
        QVERIFY(!quitRan);
        // After the box has closed the same key does quit, which shows the shortcut itself works
        // and the modal box blocked it.
        QTest::keyClick(Formprincipal->Edittext, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(quitRan);
    }

    void contactCommands_data() {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<bool>("fromCollection");
        QTest::addColumn<QUrl>("url");
        const QUrl mail(QStringLiteral("mailto:") + Maker::mailAddress);
        const QUrl web(Maker::homePage);
        QTest::newRow("mail, main window") << "Vossuggestions1" << false << mail;
        QTest::newRow("home page, main window") << "PagedacceuildOrvak1" << false << web;
        QTest::newRow("mail, collection window") << "Vossuggestions1" << true << mail;
        QTest::newRow("home page, collection window") << "PagedacceuildOrvak1" << true << web;
    }
    void contactCommands() {
        QFETCH(QString, itemName);
        QFETCH(bool, fromCollection);
        AppFixture app;
        QList<QPair<QWidget*, QUrl>> opened;
        // Records each URL instead of opening it; the recorder writes to the local opened.
        const UrlOpener previous = setUrlOpener([&](QWidget* owner, const QUrl& url) {
            opened.append({owner, url});
        });
        if (fromCollection)
            Formprincipal->hide(); // the owner is the main window, hidden or not
        QWidget* window = fromCollection ? static_cast<QWidget*>(FormListe) : Formprincipal;
        item(window, itemName.toLatin1().constData())->trigger();
        // Restored before any check, because a failing QCOMPARE returns at once and would leave
        // the recorder, which refers to this function's locals, installed.
        setUrlOpener(previous);
        QCOMPARE(opened.size(), 1);
        // The main window owns the opening even when the command comes from the collection window.
        QCOMPARE(opened.first().first, static_cast<QWidget*>(Formprincipal));
        QTEST(opened.first().second, "url");
        // No message box was recorded, so opening the URL raised no error.
        QVERIFY(app.boxes.isEmpty());
        QVERIFY(!fromCollection || !Formprincipal->isVisible());
    }

    void splashDuringStartUp() {
        // Start-up runs with a temporary folder as the current one, holding a copy of the icon
        // named Glyphora.ico.
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(GLYPHORA_ICON), dir.filePath("Glyphora.ico")));
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        installInterfaceFonts();
        TApplication application;
        QStringList splashSeenAt;
        // The splash is a TFormLogo other than the global FormLogo, which is kept for the About
        // box.
        const auto visibleSplash = [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<TFormLogo*>(window) && window != FormLogo && window->isVisible())
                    return true;
            return false;
        };
        // Each form creation is recorded with the splash visible at that time; the expected list
        // shows it up through the creation of all three forms.
        connect(&application, &TApplication::formCreating, this, [&](TForm* form) {
            if (visibleSplash())
                splashSeenAt.append(form->metaObject()->className());
        });
        startGlyphora(application);
        QDir::setCurrent(previousDir);
        QCOMPARE(splashSeenAt, QStringList({"TFormprincipal", "TFormListe", "TFormLogo"}));
        // After start-up the splash is hidden and only one TFormLogo remains, the About box.
        QVERIFY(!visibleSplash());
        int logoWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            logoWindows += qobject_cast<TFormLogo*>(window) != nullptr;
        QCOMPARE(logoWindows, 1);
        QCOMPARE(application.MainForm(), static_cast<TForm*>(Formprincipal));
        QVERIFY(!Formprincipal->isVisible());
        QVERIFY(!FormListe->isVisible());
        QVERIFY(!FormLogo->isVisible());
        // Cleared as AppFixture's destructor does after destroying its application, since this
        // test's application is destroyed when the function returns.
        Formprincipal = nullptr;
        FormListe = nullptr;
        FormLogo = nullptr;
    }
};

// The plain test main, since these tests need no font folder of their own.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
