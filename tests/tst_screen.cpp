/*
 * Tests of the screen-side helpers: how enumerated family names become the installed font list,
 * when the program should run through X11, which families the tests' own font set installs, and
 * which face file a row of the list is drawn from. initTestCase runs before every other slot, so
 * each test sees the French default locale and the installed interface fonts. The data functions
 * feed one row at a time to the slot of the same name, which compares the helper's result with the
 * row's expected column.
 */
#include "FontCatalogue.h"
#include "WindowSystem.h"

#include <QFileInfo>
#include <QLocale>
#include <QTest>

class TestScreen : public QObject {
    Q_OBJECT
private slots:
    // The default locale is set before any list is built, so the sorting rows, the accented one
    // among them, are checked under French collation.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        installInterfaceFonts();
    }

    void buildInstalledFontList_data() {
        QTest::addColumn<QStringList>("enumerated");
        QTest::addColumn<QStringList>("expected");
        // Even with nothing enumerated the list holds "Default"; every expected list has it at its
        // sorted place.
        QTest::newRow("nothing installed") << QStringList{} << QStringList{"Default"};
        QTest::newRow("consecutive duplicates ignoring case")
            << QStringList{"Arial", "ARIAL", "arial", "Times"}
            << QStringList{"Arial", "Default", "Times"};
        // Only neighbouring duplicates are dropped: Arial, Times, Arial keeps both Arials, which
        // end up side by side after sorting, so duplicates must go before the sort.
        QTest::newRow("a name coming back later stays")
            << QStringList{"Arial", "Times", "Arial"}
            << QStringList{"Arial", "Arial", "Default", "Times"};
        QTest::newRow("sorted ignoring case")
            << QStringList{"zeta", "Alpha", "beta", "Gamma"}
            << QStringList{"Alpha", "beta", "Default", "Gamma", "zeta"};
        QTest::newRow("accented letters collate with their base letter")
            << QStringList{"Fable", "Éclair", "Dalton"}
            << QStringList{"Dalton", "Default", "Éclair", "Fable"};
        // The two C059 and three Nimbus Sans entries each collapse to the plain name, and "Plain"
        // with "Plain [Other]" gives one "Plain"; "Lonely [Bracket]" has no plain twin and keeps
        // its bracket.
        QTest::newRow("a family of several foundries is listed once, by its plain name")
            << QStringList{"C059 [UKWN]",
                           "C059 [urw]",
                           "Lonely [Bracket]",
                           "Nimbus Sans [UKWN]",
                           "Nimbus Sans [URW ]",
                           "Nimbus Sans [urw]",
                           "Plain",
                           "Plain [Other]",
                           "Zeta"}
            << QStringList{"C059", "Default", "Lonely [Bracket]", "Nimbus Sans", "Plain", "Zeta"};
        // An enumerated "default" matches the added "Default" ignoring case, so it is listed once,
        // as "Default".
        QTest::newRow("a family equal to the entry before it is skipped")
            << QStringList{"default", "Courier"} << QStringList{"Courier", "Default"};
    }
    void buildInstalledFontList() {
        QFETCH(QStringList, enumerated);
        // The leading :: calls the free function rather than this slot of the same name.
        QTEST(::buildInstalledFontList(enumerated), "expected");
    }

    // On a Wayland desktop the program runs through XWayland, unless the user chose otherwise.
    void runsThroughX11_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("x11");
        const QStringList wayland{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
        QTest::newRow("Wayland desktop with XWayland") << QStringList{} << wayland << true;
        QTest::newRow("told by the session type")
            << QStringList{} << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << true;
        QTest::newRow("X11 desktop") << QStringList{} << QStringList{"DISPLAY=:0"} << false;
        QTest::newRow("Wayland without XWayland")
            << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
        QTest::newRow("platform chosen in the environment")
            << QStringList{} << (wayland + QStringList{"QT_QPA_PLATFORM=wayland"}) << false;
        QTest::newRow("platform chosen on the command line")
            << QStringList{"-platform", "wayland"} << wayland << false;
        QTest::newRow("with two dashes")
            << QStringList{"--platform", "wayland"} << wayland << false;
    }
    void runsThroughX11() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        // A default QProcessEnvironment is empty, so only the row's variables are seen, never
        // those of the process running the test.
        QProcessEnvironment variables;
        for (const QString& variable : environment)
            variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        // In these rows X11 is expected only where DISPLAY is set beside a Wayland sign and no
        // platform is chosen in the environment or on the command line.
        QTEST(shouldRunThroughX11(arguments, variables), "x11");
    }

    void installedFontsOfKnownSet() {
        // The tests' fontconfig file installs exactly these families; fontconfig's generic
        // aliases are no installed families.
        const QStringList expected{"Default",         "DejaVu Sans",     "DejaVu Sans Mono",
                                   "DejaVu Serif",    "Liberation Mono", "Liberation Sans",
                                   "Liberation Serif"};
        // The whole list is compared, order included, so "Default" must sort among the families.
        QCOMPARE(installedFontList(), expected);
    }

    void rowFace_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<TFontStyles>("style");
        QTest::addColumn<QString>("file");
        QTest::newRow("Default: the interface face")
            << "Default" << TFontStyles() << "LiberationSans-Regular.ttf";
        QTest::newRow("Default in any letter case")
            << "DEFAULT" << TFontStyles(fsBold) << "LiberationSans-Bold.ttf";
        QTest::newRow("italic") << "Liberation Sans" << TFontStyles(fsItalic)
                                << "LiberationSans-Italic.ttf";
        QTest::newRow("bold italic")
            << "Liberation Sans" << (fsBold | fsItalic) << "LiberationSans-BoldItalic.ttf";
        QTest::newRow("oblique for italic")
            << "DejaVu Sans" << TFontStyles(fsItalic) << "DejaVuSans-Oblique.ttf";
        // Liberation Serif has no bold face in the tests' set, so its regular face is the one
        // expected.
        QTest::newRow("a style the family lacks comes from its regular face")
            << "Liberation Serif" << TFontStyles(fsBold) << "LiberationSerif-Regular.ttf";
    }
    void rowFace() {
        QFETCH(QString, entry);
        QFETCH(TFontStyles, style);
        QFETCH(QString, file);
        // The test is skipped rather than failed when Qt cannot load a known face, since the face
        // lookup relies on Qt's font database.
        if (!fontFaceQtLoads(QStringLiteral("DejaVu Sans"), QFont::Normal, false))
            QSKIP("Qt's font database is not read with this Qt release");
        const std::optional<FontFaceFile> face = ::rowFace(entry, style);
        QVERIFY(face);
        // Only the file name is compared, not the folder the font lies in.
        QCOMPARE(QFileInfo(QFile::decodeName(face->path)).fileName(), file);
        // Each expected file holds a single face, so the face's index must be 0.
        QCOMPARE(face->index, 0);
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
