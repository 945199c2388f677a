#include "Screen.h"

#include <QLocale>
#include <QTest>

class TestScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void buildInstalledFontList_data() {
        QTest::addColumn<QStringList>("enumerated");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing installed") << QStringList{} << QStringList{"Default"};
        QTest::newRow("consecutive duplicates ignoring case")
            << QStringList{"Arial", "ARIAL", "arial", "Times"}
            << QStringList{"Arial", "Default", "Times"};
        QTest::newRow("a name coming back later stays")
            << QStringList{"Arial", "Times", "Arial"}
            << QStringList{"Arial", "Arial", "Default", "Times"};
        QTest::newRow("sorted ignoring case")
            << QStringList{"zeta", "Alpha", "beta", "Gamma"}
            << QStringList{"Alpha", "beta", "Default", "Gamma", "zeta"};
        QTest::newRow("accented letters collate with their base letter")
            << QStringList{"Fable", "Éclair", "Dalton"}
            << QStringList{"Dalton", "Default", "Éclair", "Fable"};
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
        QTest::newRow("a family equal to the entry before it is skipped")
            << QStringList{"default", "Courier"} << QStringList{"Courier", "Default"};
    }
    void buildInstalledFontList() {
        QFETCH(QStringList, enumerated);
        QTEST(::buildInstalledFontList(enumerated), "expected");
    }

    void installedFontsOfKnownSet() {
        // The tests' fontconfig file installs exactly these families; fontconfig's generic
        // aliases are no installed families.
        const QStringList expected{"Default",         "DejaVu Sans",     "DejaVu Sans Mono",
                                   "DejaVu Serif",    "Liberation Mono", "Liberation Sans",
                                   "Liberation Serif"};
        QCOMPARE(installedFontList(), expected);
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
