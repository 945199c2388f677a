// Fonts opened from files and folders, shown in the main list in place of the installed ones
// until "Polices installées", as a user opens them from the "Fichier" menu.

#include "AppFixture.h"
#include "Caracteres.h"
#include "Epreuve.h"
#include "FaceDetails.h"
#include "FamilyFilter.h"
#include "FileDialogAnswer.h"
#include "FontCatalogue.h"
#include "FontFolderMain.h"
#include "MadeFonts.h"
#include "OpenedFonts.h"
#include "PdfReading.h"
#include "Pixels.h"
#include "ProofView.h"
#include "Screen.h"
#include "UserFontInstall.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A folder of fonts made for the tests: two families in files of a folder and its subfolder, a
// collection of two more, a font of an installed family's name (DejaVu Sans) drawn as wide bars,
// and files that are no fonts.
struct FontFolder {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    FontFolder() {
        makeFonts({{file("fonts/Ardoise.ttf"), "Glyphora Ardoise"},
                   {file("fonts/Ardoise-Bold.ttf"), "Glyphora Ardoise", "Bold", 500},
                   {file("fonts/sub/Basalte.ttf"), "Glyphora Basalte"},
                   {file("clash/DejaVuSans.ttf"), "DejaVu Sans", "Regular", 900},
                   {file("web/Toile.woff2"), "Glyphora Toile", "Regular", 400},
                   {file("web/Lin.woff"), "Glyphora Lin", "Regular", 200},
                   {file("sfnt/Toile.ttf"), "Glyphora Toile", "Regular", 400},
                   {file("sfnt/Lin.ttf"), "Glyphora Lin", "Regular", 200}});
        makeCollection(file("fonts/sub/Craies.ttc"),
                       {{{}, "Glyphora Craie"}, {{}, "Glyphora Craie Douce"}});
        writeFile(file("fonts/LISEZMOI.txt"), "Des polices pour les tests.\n");
        QDir().mkpath(file("bad"));
        writeFile(file("bad/Cassée.ttf"), "ce n'est pas une police");
    }
};

// The families fontconfig's own scan finds in files and folders, first names, each once.
QStringList scannedFamilies(const QStringList& paths) {
    QByteArray output;
    QStringList arguments{QStringLiteral("--format"), QStringLiteral("%{family[0]}\n")};
    if (run(QStringLiteral("fc-scan"), arguments + paths, &output) != 0)
        qFatal("fc-scan failed");
    QStringList families = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    return families;
}

QStringList listed() {
    return Formprincipal->ListBox1->Items()->toStringList();
}

QStringList sortedCaseless(QStringList names) {
    names.sort(Qt::CaseInsensitive);
    return names;
}

// A row of the main list painted as the list paints it.
QImage paintedRow(const QString& family) {
    TListBox& list = *Formprincipal->ListBox1;
    const int index = int(listed().indexOf(family));
    if (index < 0)
        return {};
    QImage image = solidImage({400, list.Items()->rowHeight(index)}, Qt::white);
    QPainter painter(&image);
    list.paintRow(&painter, image.rect(), index, false, false);
    return image;
}

void chooseInMenu(const char* item) {
    QMenu* menu = Formprincipal->findChild<QMenu*>(QStringLiteral("Fichier1"));
    emit menu->aboutToShow();
    QAction* action = Formprincipal->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
}

} // namespace

class TestOpenedFonts : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_app = std::make_unique<AppFixture>();
        Formprincipal->Edittext->setText(QStringLiteral("Abc"));
        Formprincipal->ButtonvisualiserClick();
    }

    void cleanup() {
        showInstalledFonts();
        m_app.reset();
    }

    // Opened from the menu's dialogs, files and folders alike, the list holds the families
    // fontconfig's scan finds in them, and "Polices installées" brings the installed list back.
    void opensFilesAndFolders_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("a file") << "Ouvrirdespolices1" << QStringList{"fonts/sub/Basalte.ttf"};
        QTest::newRow("files and a collection")
            << "Ouvrirdespolices1"
            << QStringList{"fonts/Ardoise.ttf", "fonts/Ardoise-Bold.ttf", "fonts/sub/Craies.ttc"};
        QTest::newRow("a folder with its subfolder")
            << "Ouvrirundossierdepolices1" << QStringList{"fonts"};
    }
    void opensFilesAndFolders() {
        QFETCH(QString, item);
        QFETCH(QStringList, chosen);
        QStringList paths;
        for (const QString& name : chosen)
            paths.append(m_fonts.file(name));
        {
            FileDialogAnswer answer{std::optional(paths)};
            chooseInMenu(item.toLatin1().constData());
            QCOMPARE(answer.fileMode, item == "Ouvrirdespolices1" ? QFileDialog::ExistingFiles
                                                                  : QFileDialog::Directory);
        }
        QCOMPARE(m_app->boxes.size(), 0);
        QVERIFY(openedFontsShown());
        QCOMPARE(sortedCaseless(listed()), scannedFamilies(paths));
        // Each opened family's row is drawn from its opened file.
        for (const QString& family : listed()) {
            const std::optional<FontFaceFile> face = rowFace(family, {});
            QVERIFY2(face && QFile::decodeName(face->path).startsWith(m_fonts.root()),
                     qPrintable(family));
        }

        chooseInMenu("Policesinstallees1");
        QVERIFY(!openedFontsShown());
        QCOMPARE(listed(), Screen->Fonts);
    }

    // A family both installed and opened is drawn from the opened file while it is open, even
    // after its installed face was drawn, and from the installed one again afterwards.
    void anOpenedFamilyTakesThePlaceOfTheInstalledOne() {
        const QString family = QStringLiteral("DejaVu Sans");
        const qint64 installedInk = inkOf(paintedRow(family));
        QVERIFY(installedInk > 0);
        const QString installedFile = QFile::decodeName(rowFace(family, {})->path);

        Formprincipal->openFonts({m_fonts.file("clash")});
        QCOMPARE(listed(), QStringList{family});
        QCOMPARE(QFile::decodeName(rowFace(family, {})->path),
                 m_fonts.file("clash/DejaVuSans.ttf"));
        // Wide bars: far more ink than DejaVu Sans draws.
        QVERIFY2(
            inkOf(paintedRow(family)) > 2 * installedInk,
            qPrintable(
                QStringLiteral("%1 against %2").arg(inkOf(paintedRow(family))).arg(installedInk)));

        Formprincipal->Policesinstallees1Click();
        QCOMPARE(QFile::decodeName(rowFace(family, {})->path), installedFile);
        QCOMPARE(inkOf(paintedRow(family)), installedInk);
    }

    // An installed file opened is drawn as installed, pixel for pixel: fontconfig's rules for
    // drawing (here: no antialiasing) stay those of the configuration.
    void anInstalledFileOpenedDrawsTheSame_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("style");
        QTest::newRow("10 pt") << 10 << 0;
        QTest::newRow("24 pt bold") << 24 << int(fsBold);
    }
    void anInstalledFileOpenedDrawsTheSame() {
        QFETCH(int, size);
        QFETCH(int, style);
        const QString family = QStringLiteral("DejaVu Serif");
        Formprincipal->TrackBarTaille->setValue(size);
        Formprincipal->setSampleStyle(TFontStyles::fromInt(style));
        Formprincipal->Edittext->setText(QStringLiteral("Ragwitz 1234 é"));
        Formprincipal->ButtonvisualiserClick();
        const QImage installed = paintedRow(family);
        QCOMPARE(colourCounts(installed).size(), 2);
        const QString file = QFile::decodeName(rowFace(family, {})->path);
        Formprincipal->openFonts({file});
        QCOMPARE(listed(), QStringList{family});
        QCOMPARE(QFile::decodeName(rowFace(family, {})->path), file);
        QCOMPARE(paintedRow(family), installed);
    }

    // The good fonts open and the bad ones are named in one error box; with none good, the box
    // says so and the fonts shown stay.
    void badFilesAreNamedInOneBox() {
        Formprincipal->openFonts({m_fonts.file("fonts/sub/Basalte.ttf"), m_fonts.file("bad")});
        QCOMPARE(listed(), QStringList{"Glyphora Basalte"});
        QCOMPARE(m_app->boxes.size(), 1);
        QCOMPARE(m_app->boxes[0].kind, ModalBox::Kind::Error);
        QVERIFY2(m_app->boxes[0].text.contains(m_fonts.file("bad/Cassée.ttf")),
                 qPrintable(m_app->boxes[0].text));
        QVERIFY(!m_app->boxes[0].text.contains("LISEZMOI"));

        m_app->boxes.clear();
        Formprincipal->openFonts({m_fonts.file("fonts/LISEZMOI.txt")});
        QCOMPARE(m_app->boxes.size(), 1);
        QVERIFY(m_app->boxes[0].text.startsWith("Aucune police n'a pu être ouverte."));
        QCOMPARE(listed(), QStringList{"Glyphora Basalte"});
    }

    // A file removed while it is open leaves its row, drawn with whatever Qt finds, and the
    // windows that read the file say so rather than fail.
    void aFileRemovedWhileOpen() {
        QTemporaryDir moved;
        const QString file = moved.filePath(QStringLiteral("Basalte.ttf"));
        QVERIFY(QFile::copy(m_fonts.file("fonts/sub/Basalte.ttf"), file));
        Formprincipal->openFonts({file});
        QVERIFY(QFile::remove(file));
        Formprincipal->TrackBarTaille->setValue(30);
        Formprincipal->ButtonvisualiserClick();
        QCOMPARE(listed(), QStringList{"Glyphora Basalte"});
        QVERIFY(!paintedRow(QStringLiteral("Glyphora Basalte")).isNull());
        Formprincipal->showCharacterMap(QStringLiteral("Glyphora Basalte"));
        QCOMPARE(Formprincipal->FormCaracteres->map().characters().size(), 0);
        Formprincipal->openProof({QStringLiteral("Glyphora Basalte")});
    }

    // Font files dropped on the main window are opened; a drop of anything else is refused.
    void aDropOnTheWindowOpensItsFiles() {
        const auto drop = [](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            const QPoint at = Formprincipal->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Formprincipal, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Formprincipal, &dropped);
            return dropped.isAccepted();
        };
        QVERIFY(Formprincipal->acceptDrops());
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/Ardoise.ttf"))}));
        QVERIFY(drop({QUrl::fromLocalFile(m_fonts.file("fonts/sub/Basalte.ttf")),
                      QUrl::fromLocalFile(m_fonts.file("fonts/sub/Craies.ttc"))}));
        QTRY_VERIFY(openedFontsShown());
        QCOMPARE(listed(),
                 (QStringList{"Glyphora Basalte", "Glyphora Craie", "Glyphora Craie Douce"}));
    }

    // A long reading shows its progress, and stopped there it changes nothing.
    void aLongReadingCanBeStopped() {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(m_fonts.file("fonts/sub/Basalte.ttf"), folder.filePath("Basalte.ttf")));
        for (int i = 0; i < 20000; ++i)
            writeFile(folder.filePath(QString::asprintf("note-%05d.txt", i)), "note");
        QString shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(window);
                    progress && progress->isVisible() && shown.isNull()) {
                    shown = progress->windowTitle();
                    progress->cancel();
                }
        });
        watch.start(10);
        Formprincipal->openFonts({folder.path()});
        watch.stop();
        QCOMPARE(shown, QStringLiteral("Ouvrir des polices"));
        QVERIFY(!openedFontsShown());
        QCOMPARE(listed(), Screen->Fonts);
        QCOMPARE(m_app->boxes.size(), 0);
    }

    // What the filter window asks is answered from the opened faces.
    void theFiltersAskTheOpenedFaces() {
        Formprincipal->openFonts({m_fonts.file("fonts")});
        const std::shared_ptr<const FaceFacts> facts = installedFaceFacts();
        QCOMPARE(facts->missingCharacters("Glyphora Basalte", "Abc", {}), 0);
        QCOMPARE(facts->missingCharacters("Glyphora Basalte", "Abcé!", {}), 2);
        Formprincipal->Policesinstallees1Click();
        QCOMPARE(installedFaceFacts()->missingCharacters("DejaVu Sans", "Abcé!", {}), 0);
    }

    // The character map and the sheet of an opened family are its opened face's.
    void theMapAndTheSheetAreOfTheOpenedFace() {
        Formprincipal->openFonts({m_fonts.file("clash")});
        Formprincipal->showCharacterMap(QStringLiteral("DejaVu Sans"));
        // The made font's space, letters and digits, where the installed DejaVu Sans has
        // thousands.
        QCOMPARE(Formprincipal->FormCaracteres->map().characters().size(), 63);

        const QString pdf = m_fonts.file("sheet.pdf");
        {
            FileDialogAnswer answer(pdf);
            Formprincipal->ExporterenPDF1Click();
        }
        QByteArray listing;
        QCOMPARE(run(QStringLiteral("pdffonts"), {pdf}, &listing), 0);
        // fontTools names the made face's PostScript name from its family and style.
        QVERIFY2(listing.contains("DejaVuSans-Regular"), listing.constData());
        QVERIFY2(!listing.contains("DejaVuSans "), listing.constData());
    }

    // The proof of an opened family is drawn from its opened face.
    void theProofIsOfTheOpenedFace() {
        Formprincipal->openFonts({m_fonts.file("fonts/sub/Craies.ttc")});
        Formprincipal->openProof({QStringLiteral("Glyphora Craie Douce")});
        const QList<TProofBlock*>& blocks = Formprincipal->FormEpreuve->View->blocks();
        QCOMPARE(blocks.size(), 1);
        QVERIFY(blocks[0]->waterfall().has_value());
    }

    // A web font is drawn everywhere as the same font in an sfnt file is: its rows, its glyphs
    // as fontTools reads them, its sheet and its proof; installing it copies the web font itself.
    void webFontsAreDrawnAsTheirSfnt_data() {
        QTest::addColumn<QString>("webFont");
        QTest::addColumn<QString>("sfnt");
        QTest::addColumn<QString>("family");
        QTest::newRow("WOFF 2") << "web/Toile.woff2"
                                << "sfnt/Toile.ttf"
                                << "Glyphora Toile";
        QTest::newRow("WOFF") << "web/Lin.woff"
                              << "sfnt/Lin.ttf"
                              << "Glyphora Lin";
    }
    void webFontsAreDrawnAsTheirSfnt() {
        QFETCH(QString, webFont);
        QFETCH(QString, sfnt);
        QFETCH(QString, family);
        Formprincipal->openFonts({m_fonts.file(sfnt)});
        const QImage fromSfnt = paintedRow(family);
        Formprincipal->openFonts({m_fonts.file(webFont)});
        QCOMPARE(m_app->boxes.size(), 0);
        QCOMPARE(listed(), QStringList{family});
        QCOMPARE(paintedRow(family), fromSfnt);
        QCOMPARE(openedFilesOf(family), QStringList{m_fonts.file(webFont)});
        const FaceDetails details = readFaceDetails(*rowFace(family, {}), family);
        QCOMPARE(details.file, m_fonts.file(webFont));
        QCOMPARE(details.glyphCount, 64);

        const QString unpacked = QFile::decodeName(rowFace(family, {})->path);
        QCOMPARE(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
a, b = TTFont(sys.argv[1]), TTFont(sys.argv[2])
assert a.getGlyphOrder() == b.getGlyphOrder()
for name in a.getGlyphOrder():
    assert a["glyf"][name].getCoordinates(a["glyf"])[0] == b["glyf"][name].getCoordinates(b["glyf"])[0]
assert a["cmap"].getBestCmap() == b["cmap"].getBestCmap()
)"),
                                                          unpacked, m_fonts.file(sfnt)}),
                 0);

        Formprincipal->openProof({family});
        QVERIFY(Formprincipal->FormEpreuve->View->blocks()[0]->waterfall().has_value());
        const QString pdf = m_fonts.file("web.pdf");
        {
            FileDialogAnswer answer(pdf);
            Formprincipal->ExporterenPDF1Click();
        }
        QVERIFY(fontsOf(pdf).contains(QString(family).remove(u' ') + "-Regular"));
    }

    // "Polices installées" and "Installer pour moi" are offered only while fonts are open, the
    // second for an opened family in the name label.
    void itemsAreOfferedWhileFontsAreOpen() {
        QMenu* menu = Formprincipal->findChild<QMenu*>(QStringLiteral("Fichier1"));
        emit menu->aboutToShow();
        QVERIFY(!Formprincipal->Policesinstallees1->isEnabled());
        QVERIFY(!Formprincipal->Installerpourmoi1->isEnabled());
        Formprincipal->openFonts({m_fonts.file("fonts")});
        emit menu->aboutToShow();
        QVERIFY(Formprincipal->Policesinstallees1->isEnabled());
        QVERIFY(!Formprincipal->Installerpourmoi1->isEnabled());
        Formprincipal->ListBox1->setItemIndex(int(listed().indexOf("Glyphora Ardoise")));
        Formprincipal->ListBox1Click();
        emit menu->aboutToShow();
        QVERIFY(Formprincipal->Installerpourmoi1->isEnabled());
        QCOMPARE(sortedCaseless(openedFilesOf("Glyphora Ardoise")),
                 (QStringList{m_fonts.file("fonts/Ardoise-Bold.ttf"),
                              m_fonts.file("fonts/Ardoise.ttf")}));
    }

    // "Installer pour moi" copies the label's opened family into the user's font folder after a
    // question, and says so; cancelled, it copies nothing; again, nothing more.
    void installsTheLabelsFamilyForTheUser() {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString folder = data.filePath(QStringLiteral("fonts"));
        QList<Question> asked;
        bool goAhead = false;
        const QuestionPresenter real = setQuestionPresenter([&](const Question& question) {
            asked.append(question);
            return goAhead;
        });
        Formprincipal->openFonts(
            {m_fonts.file("fonts/Ardoise.ttf"), m_fonts.file("fonts/Ardoise-Bold.ttf")});
        Formprincipal->ListBox1->setItemIndex(0);
        Formprincipal->ListBox1Click();

        chooseInMenu("Installerpourmoi1");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].text.contains("« Glyphora Ardoise »") &&
                     asked[0].text.contains("Ses 2 fichiers"),
                 qPrintable(asked[0].text));
        QCOMPARE(asked[0].goAhead, QStringLiteral("Installer"));
        QVERIFY(!QDir(folder).exists());

        goAhead = true;
        chooseInMenu("Installerpourmoi1");
        QCOMPARE(sortedCaseless(QDir(folder).entryList(QDir::Files)),
                 (QStringList{"Ardoise-Bold.ttf", "Ardoise.ttf"}));
        QCOMPARE(contentOf(QDir(folder).filePath("Ardoise.ttf")),
                 contentOf(m_fonts.file("fonts/Ardoise.ttf")));
        QCOMPARE(m_app->boxes.size(), 1);
        QVERIFY2(m_app->boxes[0].text.contains("prochain démarrage"),
                 qPrintable(m_app->boxes[0].text));

        chooseInMenu("Installerpourmoi1");
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        QCOMPARE(m_app->boxes.size(), 2);
        QVERIFY2(m_app->boxes[1].text.contains("déjà installée"), qPrintable(m_app->boxes[1].text));
        setQuestionPresenter(real);
        qunsetenv("XDG_DATA_HOME");
    }

private:
    FontFolder m_fonts;
    std::unique_ptr<AppFixture> m_app;
};

// The tests' fonts, drawn without antialiasing by a rule of the configuration, which opened fonts
// must follow as installed ones do.
QString withBilevelGlyphs(const QTemporaryDir&) {
    return QStringLiteral("<include>%1</include>\n<match target=\"font\"><edit name=\"antialias\" "
                          "mode=\"assign\"><bool>false</bool></edit></match>\n")
        .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped());
}

GLYPHORA_TEST_MAIN_WITH_FONTS(TestOpenedFonts, withBilevelGlyphs)
#include "tst_openedfonts.moc"
