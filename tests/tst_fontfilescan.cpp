/*
 * Tests scanFontFiles, which takes file and folder paths, plus an optional callback given the
 * counts read and found that returns whether to go on. It returns a FontFileScan holding the files
 * read, fontconfig faces, problems (a path with a French reason) and whether it was cancelled.
 * initTestCase builds fonts with python3 fontTools into m_fonts once. Each case makes its entries
 * under m_work with makeEntry and the link and pipe helpers, and cleanup empties that folder after
 * every case. Faces are compared, as formatted lines, with what fc-scan prints for the same files.
 */
#include "FontFileScan.h"
#include "RunProgram.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The reading of font files and folders that are not installed, over fonts built for it under
// families installed nowhere: its faces compared with fontconfig's own reading of the same files
// (fc-scan), its problems and their reasons, links, loops, pipes, files named twice, a file gone
// before it is read, the stop asked by the caller, and a large folder of other files.

namespace {

const QString alphaFamily = QStringLiteral("Glyphora Lue Alpha");
// This name holds a non-ASCII letter, which the UTF-8 conversions in scannedFaces and
// fontconfigFaces must carry through unchanged.
const QString betaFamily = QStringLiteral("Glyphora Lue Bêta");
const QString gammaFamily = QStringLiteral("Glyphora Lue Gamma");
const QString deltaFamily = QStringLiteral("Glyphora Lue Delta");
const QString epsilonFamily = QStringLiteral("Glyphora Lue Epsilon");

// Problems are compared with these reasons as exact strings.
const QString missing = QStringLiteral("fichier introuvable");
const QString denied = QStringLiteral("accès refusé");
const QString linkLoop = QStringLiteral("liens symboliques en boucle");
const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
const QString empty = QStringLiteral("fichier vide");
const QString notFont = QStringLiteral("ce n'est pas une police");
const QString cutShort = QStringLiteral("police tronquée ou endommagée");

// Saves the fonts named in argv[2:] as one collection at argv[1]; face indices follow their order,
// so the first font is face 0.
const QString collectionScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTCollection, TTFont
collection = TTCollection()
collection.fonts = [TTFont(path) for path in sys.argv[2:]]
collection.save(sys.argv[1])
)");

// Saves the font at argv[2] with the WOFF flavour at argv[1].
const QString webFontScript = QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[2])
font.flavor = "woff"
font.save(sys.argv[1])
)");

// A face as fc-scan prints it: "file<tab>family<tab>index".
const QByteArray faceFormat = "%{file}\t%{family[0]}\t%{index}\n";

QStringList scannedFaces(const FontFileScan& scan) {
    QStringList faces;
    for (int i = 0; i < scan.faces->nfont; ++i) {
        // FcPatternFormat returns a newly allocated string, freed with FcStrFree once it is copied
        // into a QString.
        FcChar8* face = FcPatternFormat(scan.faces->fonts[i],
                                        reinterpret_cast<const FcChar8*>(faceFormat.data()));
        faces.append(QString::fromUtf8(reinterpret_cast<const char*>(face)).chopped(1));
        FcStrFree(face);
    }
    return faces;
}

// Any non-zero exit from fc-scan aborts the whole run; SkipEmptyParts drops the empty piece after
// the final newline. A folder path makes fc-scan read the whole folder.
QStringList fontconfigFaces(const QStringList& paths) {
    QByteArray output;
    if (run(QStringLiteral("fc-scan"),
            QStringList{QStringLiteral("--format"), QString::fromLatin1(faceFormat)} + paths,
            &output) != 0)
        qFatal("fc-scan failed");
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

using Problems = QList<FontFileProblem>;

// An effective user id of 0 can read files with mode 0, so the locked cases are skipped.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        qFatal("cannot make %s", qPrintable(path));
}

void copyFile(const QString& from, const QString& to) {
    makeFolder(QFileInfo(to).path());
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

void makeLink(const QString& target, const QString& link) {
    // symlink stores the target as given, so a relative target resolves from the link's own
    // folder; it returns 0 on success.
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()))
        qFatal("cannot link %s", qPrintable(link));
}

void makePipe(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600))
        qFatal("cannot make the pipe %s", qPrintable(path));
}

// Mode 0 takes every permission away; a locked folder can no longer be listed, which is why
// cleanup reopens folders before removing them.
void lockOut(const QString& path) {
    if (::chmod(QFile::encodeName(path).constData(), 0))
        qFatal("cannot lock %s", qPrintable(path));
}

// Watches a pipe from another thread and, should the reading open it and wait for a writer,
// opens it for writing and closes it again, so that the reading gets an end of file instead of
// hanging the test.
class PipeWatch {
public:
    // The thread starts in the initialiser list; m_thread is declared last so that m_path and the
    // flags are ready before watch() reads them.
    explicit PipeWatch(const QString& path)
        : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {}
    ~PipeWatch() { finish(); }
    // Ends the watch: whether the pipe had a reader meanwhile.
    bool finish() {
        // Joining before m_sawReader is read orders the thread's write before this read; a second
        // call, as from the destructor, finds the thread no longer joinable and just returns the
        // flag.
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_sawReader;
    }

private:
    void watch() {
        while (!m_done) {
            // Opening a pipe for writing without waiting succeeds only while it has a reader.
            const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                // Opening and closing at once releases a reader blocked in its own open, which
                // then reads an end of file.
                m_sawReader = true;
                ::close(writer);
            }
            // Polls every 20 ms until finish sets m_done.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_done = false;
    // Written only by the watching thread and read only after the join.
    bool m_sawReader = false;
    std::thread m_thread;
};

// What the test makes at a path before the reading.
enum class Entry {
    Nothing,
    Font,
    Text,
    Empty,
    Picture,
    // The cut variants hold cutFont of the plain font, the collection and the web font.
    CutFont,
    CutCollection,
    CutWebFont,
    Pipe,
    // Points to the same path with ".absent" added, where nothing exists.
    DanglingLink,
    // A link naming itself, so resolving it loops.
    SelfLink,
    LockedFile,
    // A folder holding a good font as inside.ttf, then locked so that the font cannot be reached.
    LockedFolder,
};

} // namespace

// For the tests' messages.
char* toString(const FontFileProblem& problem) {
    // QtTest prints mismatched FontFileProblem values through this overload.
    return QTest::toString(problem.path + QStringLiteral(": ") + problem.reason);
}

class TestFontFileScan : public QObject {
    Q_OBJECT

    QTemporaryDir m_fonts;
    // Font files made once in initTestCase and copied or cut by the cases.
    QString m_alpha;
    QString m_beta;
    QString m_gamma;
    QString m_collection;
    QString m_webFont;
    // Emptied and made again by cleanup after each case.
    QTemporaryDir m_work;

    QString work(const QString& name) const { return m_work.filePath(name); }

    // The parent folder is made first, even for Entry::Nothing, so that a missing file has an
    // existing folder around it.
    void makeEntry(Entry entry, const QString& path) const {
        makeFolder(QFileInfo(path).path());
        switch (entry) {
        case Entry::Nothing:
            break;
        case Entry::Font:
            copyFile(m_alpha, path);
            break;
        case Entry::Text:
            // A text file that is no font, whatever name it gets.
            writeFile(path, "Lisez-moi : ces polices sont libres.\n");
            break;
        case Entry::Empty:
            writeFile(path, {});
            break;
        case Entry::Picture: {
            // A real 8x8 PNG, a known format that is not a font.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            if (!picture.save(path, "PNG"))
                qFatal("cannot write %s", qPrintable(path));
            break;
        }
        case Entry::CutFont:
            writeFile(path, cutFont(m_alpha));
            break;
        case Entry::CutCollection:
            writeFile(path, cutFont(m_collection));
            break;
        case Entry::CutWebFont:
            writeFile(path, cutFont(m_webFont));
            break;
        case Entry::Pipe:
            makePipe(path);
            break;
        case Entry::DanglingLink:
            makeLink(path + QStringLiteral(".absent"), path);
            break;
        case Entry::SelfLink:
            makeLink(path, path);
            break;
        case Entry::LockedFile:
            copyFile(m_alpha, path);
            lockOut(path);
            break;
        case Entry::LockedFolder:
            copyFile(m_alpha, path + QStringLiteral("/inside.ttf"));
            lockOut(path);
            break;
        }
    }

    // The font without the end of its last table: the table directory is whole, the last table
    // reaches past the end of the file.
    static QByteArray cutFont(const QString& path) { return contentOf(path).chopped(20); }

private slots:
    void initTestCase() {
        QVERIFY(m_fonts.isValid() && m_work.isValid());
        const auto font = [&](const QString& family) {
            // The file is named after the family with its spaces removed; the script gets the
            // path, the family and three further arguments.
            const QString path = m_fonts.filePath(QString(family).remove(u' ') + ".ttf");
            if (run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(GLYPHORA_MAP_FONT_SCRIPT),
                                                         path, family, "41", "42", "E9"}) != 0)
                qFatal("python3-fonttools could not make %s", qPrintable(path));
            return path;
        };
        m_alpha = font(alphaFamily);
        m_beta = font(betaFamily);
        m_gamma = font(gammaFamily);
        m_collection = m_fonts.filePath(QStringLiteral("collection.ttc"));
        // The two collection members are made inline as separate .ttf files in m_fonts, first
        // member first, so the first is face 0 and the second face 1.
        if (run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), collectionScript, m_collection, font(deltaFamily),
                 font(epsilonFamily)}) != 0)
            qFatal("python3-fonttools could not make the collection");
        m_webFont = m_fonts.filePath(QStringLiteral("alpha.woff"));
        if (run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), webFontScript, m_webFont, m_alpha}) != 0)
            qFatal("python3-fonttools could not make the web font");
        // fontconfig reads the web font as one face, which the cut web font cases rely on.
        QCOMPARE(fontconfigFaces({m_webFont}).size(), 1);
        // fontconfig itself takes the cut font for a whole one: the reading has to tell.
        QCOMPARE(fontconfigFaces({m_alpha}).size(), 1);
        writeFile(work(QStringLiteral("premise-cut.ttf")), cutFont(m_alpha));
        QCOMPARE(fontconfigFaces({work(QStringLiteral("premise-cut.ttf"))}).size(), 1);
    }

    // Each case starts from an empty folder; locked folders are opened again so that they go too.
    void cleanup() {
        // Folders are made readable again first, because removeRecursively cannot list a mode-0
        // folder. NoSymLinks keeps chmod from following links such as those to ".." or to other
        // folders.
        QDirIterator folders(m_work.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                             QDirIterator::Subdirectories);
        while (folders.hasNext())
            ::chmod(QFile::encodeName(folders.next()).constData(), 0700);
        QVERIFY(QDir(m_work.path()).removeRecursively());
        // Made again so that work() paths have a folder to live in.
        makeFolder(m_work.path());
    }

    void oneFile_data() {
        QTest::addColumn<bool>("relative");
        QTest::newRow("absolute") << false;
        QTest::newRow("relative to the current folder") << true;
    }

    void oneFile() {
        QFETCH(bool, relative);
        const QString file = work(QStringLiteral("sub/alpha.ttf"));
        copyFile(m_alpha, file);
        const QString current = QDir::currentPath();
        // The current folder is restored right after the scan, before any QCOMPARE can return
        // early and leave it changed for later cases.
        QDir::setCurrent(work(QStringLiteral("sub")));
        const FontFileScan scan = scanFontFiles({relative ? QStringLiteral("./alpha.ttf") : file});
        QDir::setCurrent(current);
        // A relative name is reported as the absolute path of the file.
        QCOMPARE(scan.files, QStringList{file});
        QCOMPARE(scan.problems, Problems());
        QCOMPARE(scannedFaces(scan), fontconfigFaces({file}));
        QVERIFY(scannedFaces(scan).first().contains(alphaFamily));
    }

    // Subfolders and a collection, read in the order of their names, each face as fontconfig
    // reads it.
    void folderWithSubfolders() {
        const QString root = work(QStringLiteral("root"));
        // The expected order follows names with files and folders mixed: a.ttf, then folder m
        // (b.ttf, deeper/ab.ttc, y.ttf), then z.ttf. Two paths holding copies of one font are both
        // kept, since they are different files.
        const QStringList files{root + "/a.ttf", root + "/m/b.ttf", root + "/m/deeper/ab.ttc",
                                root + "/m/y.ttf", root + "/z.ttf"};
        copyFile(m_alpha, files[0]);
        copyFile(m_beta, files[1]);
        copyFile(m_collection, files[2]);
        copyFile(m_gamma, files[3]);
        copyFile(m_alpha, files[4]);
        const FontFileScan scan = scanFontFiles({root});
        QCOMPARE(scan.files, files);
        QCOMPARE(scan.problems, Problems());
        // fc-scan's order for a folder is not the one tested, so both lists are sorted before
        // comparing.
        QCOMPARE(sorted(scannedFaces(scan)), sorted(fontconfigFaces({root})));
        // Keeps the collection's faces and checks each member's family at its own index.
        const QString collectionFaces = scannedFaces(scan).filter(files[2]).join(u'\n');
        QVERIFY2(collectionFaces.contains(deltaFamily + "\t0") &&
                     collectionFaces.contains(epsilonFamily + "\t1"),
                 qPrintable(collectionFaces));
        QVERIFY(!scan.cancelled);
    }

    // The good font opens; of the bad ones, those named as fonts are told, the others passed over.
    void mixedFolder() {
        const QString folder = work(QStringLiteral("mixed"));
        makeEntry(Entry::Font, folder + "/good.ttf");
        makeEntry(Entry::Text, folder + "/text.ttf");
        makeEntry(Entry::CutFont, folder + "/cut.ttf");
        makeEntry(Entry::Text, folder + "/README.txt");
        makeEntry(Entry::Picture, folder + "/preview.png");
        const FontFileScan scan = scanFontFiles({folder});
        QCOMPARE(scan.files, QStringList{folder + "/good.ttf"});
        QCOMPARE(scannedFaces(scan), fontconfigFaces({folder + "/good.ttf"}));
        // README.txt and preview.png are passed over silently; the two files named as fonts are
        // told, listed by name.
        const Problems problems{{folder + "/cut.ttf", cutShort}, {folder + "/text.ttf", notFont}};
        QCOMPARE(scan.problems, problems);
    }

    void namedBadFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Entry>("entry");
        // Where the entry is made, when not at the path named.
        QTest::addColumn<QString>("madeAt");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "absent.ttf" << Entry::Nothing << QString() << missing;
        // The parent in the path is a file, and that is told as missing.
        QTest::newRow("under a file")
            << "text.txt/font.ttf" << Entry::Text << "text.txt" << missing;
        QTest::newRow("text named as a font") << "text.ttf" << Entry::Text << QString() << notFont;
        // A file named directly is told even when its name is no font's, unlike a folder entry.
        QTest::newRow("text") << "README" << Entry::Text << QString() << notFont;
        QTest::newRow("picture") << "preview.png" << Entry::Picture << QString() << notFont;
        QTest::newRow("empty") << "empty.otf" << Entry::Empty << QString() << empty;
        QTest::newRow("cut font") << "cut.ttf" << Entry::CutFont << QString() << cutShort;
        QTest::newRow("cut collection")
            << "cut.ttc" << Entry::CutCollection << QString() << cutShort;
        QTest::newRow("cut web font") << "cut.woff" << Entry::CutWebFont << QString() << cutShort;
        QTest::newRow("pipe") << "pipe.ttf" << Entry::Pipe << QString() << notRegular;
        // An absolute name, used as it is.
        QTest::newRow("device") << "/dev/null" << Entry::Nothing << QString() << notRegular;
        QTest::newRow("link to itself") << "loop.ttf" << Entry::SelfLink << QString() << linkLoop;
        QTest::newRow("link to nothing")
            << "gone.ttf" << Entry::DanglingLink << QString() << missing;
        QTest::newRow("unreadable file")
            << "locked.ttf" << Entry::LockedFile << QString() << denied;
        QTest::newRow("unreadable folder")
            << "locked" << Entry::LockedFolder << QString() << denied;
    }

    void namedBadFile() {
        QFETCH(QString, name);
        QFETCH(Entry, entry);
        QFETCH(QString, madeAt);
        QFETCH(QString, reason);
        if ((entry == Entry::LockedFile || entry == Entry::LockedFolder) && runningAsRoot())
            QSKIP("every file is readable to the super-user");
        const QString path = QDir::isAbsolutePath(name) ? name : work(name);
        makeEntry(entry, madeAt.isEmpty() ? path : work(madeAt));
        // The pipe watch starts before the scan, so a reading that opens the pipe for reading gets
        // an end of file instead of hanging.
        std::optional<PipeWatch> watch;
        if (entry == Entry::Pipe)
            watch.emplace(path);
        const FontFileScan scan = scanFontFiles({path});
        if (watch)
            QVERIFY2(!watch->finish(), "the reading opened the pipe");
        const Problems problems{{path, reason}};
        QCOMPARE(scan.problems, problems);
        QCOMPARE(scan.files, QStringList());
        QCOMPARE(scan.faces->nfont, 0);
    }

    // A folder's entry beside a good font: told or passed over, never read when it is no regular
    // file.
    void folderEntry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("reason");
        // An empty reason means the entry is passed over without a problem. The ending decides,
        // whatever the case of its letters: "cut" holds a cut font but has no font ending, so it
        // is not read.
        QTest::newRow("text") << "README.txt" << Entry::Text << QString();
        QTest::newRow("picture") << "preview.png" << Entry::Picture << QString();
        QTest::newRow("text named as a font") << "text.ttf" << Entry::Text << notFont;
        QTest::newRow("upper-case ending") << "TEXT.OTF" << Entry::Text << notFont;
        QTest::newRow("compressed bitmap font") << "text.pcf.gz" << Entry::Text << notFont;
        QTest::newRow("compressed other file") << "text.gz" << Entry::Text << QString();
        QTest::newRow("Mac font ending") << "text.dfont" << Entry::Text << notFont;
        QTest::newRow("empty font") << "empty.woff2" << Entry::Empty << empty;
        QTest::newRow("cut font") << "cut.ttf" << Entry::CutFont << cutShort;
        QTest::newRow("cut file") << "cut" << Entry::CutFont << QString();
        QTest::newRow("cut web font") << "cut.woff" << Entry::CutWebFont << cutShort;
        QTest::newRow("pipe named as a font") << "pipe.ttf" << Entry::Pipe << notRegular;
        QTest::newRow("pipe") << "pipe" << Entry::Pipe << QString();
        QTest::newRow("link to nothing named as a font")
            << "gone.otf" << Entry::DanglingLink << missing;
        QTest::newRow("link to nothing") << "gone" << Entry::DanglingLink << QString();
        QTest::newRow("link to itself named as a font")
            << "loop.pfb" << Entry::SelfLink << linkLoop;
        QTest::newRow("link to itself") << "loop" << Entry::SelfLink << QString();
        QTest::newRow("unreadable font") << "locked.ttf" << Entry::LockedFile << denied;
        // A locked folder is told even though its name has no font ending.
        QTest::newRow("unreadable folder") << "locked" << Entry::LockedFolder << denied;
    }

    void folderEntry() {
        QFETCH(QString, name);
        QFETCH(Entry, entry);
        QFETCH(QString, reason);
        if ((entry == Entry::LockedFile || entry == Entry::LockedFolder) && runningAsRoot())
            QSKIP("every file is readable to the super-user");
        const QString folder = work(QStringLiteral("folder"));
        const QString good = folder + "/good.ttf";
        makeEntry(Entry::Font, good);
        makeEntry(entry, folder + "/" + name);
        std::optional<PipeWatch> watch;
        if (entry == Entry::Pipe)
            watch.emplace(folder + "/" + name);
        const FontFileScan scan = scanFontFiles({folder});
        if (watch)
            QVERIFY2(!watch->finish(), "the reading opened the pipe");
        // The good font beside the entry is read in every row.
        QCOMPARE(scan.files, QStringList{good});
        QCOMPARE(scannedFaces(scan), fontconfigFaces({good}));
        Problems problems;
        if (!reason.isEmpty())
            problems.append({folder + "/" + name, reason});
        QCOMPARE(scan.problems, problems);
    }

    // Links back to the folder itself and to its parent: each folder is read once, and the
    // reading ends.
    void linkLoops() {
        const QString root = work(QStringLiteral("loops"));
        copyFile(m_alpha, root + "/a.ttf");
        copyFile(m_beta, root + "/sub/b.ttf");
        // up leads back to root, here to sub itself, and again to sub by its absolute path; root
        // is also named a second time through up.
        makeLink(QStringLiteral(".."), root + "/sub/up");
        makeLink(QStringLiteral("."), root + "/sub/here");
        makeLink(root + "/sub", root + "/sub/again");
        QElapsedTimer clock;
        clock.start();
        // The callback stops the reading after 30 seconds, so a reading that went round a loop
        // ends as cancelled instead of hanging.
        const FontFileScan scan =
            scanFontFiles({root, root + "/sub/up"},
                          [&](qsizetype, qsizetype) { return clock.elapsed() < 30000; });
        QVERIFY2(!scan.cancelled, "the reading went round the loop");
        // Each file appears once, under the path through which it was first reached.
        QCOMPARE(scan.files, (QStringList{root + "/a.ttf", root + "/sub/b.ttf"}));
        QCOMPARE(scan.problems, Problems());
    }

    void sameFileTwice_data() {
        QTest::addColumn<QStringList>("paths");
        const QString a = QStringLiteral("twice/a.ttf");
        // Paths are relative to the work folder, and "twice-link/" ends with a slash.
        QTest::newRow("by two paths") << QStringList{a, "twice-link/a.ttf"};
        QTest::newRow("by a hard link") << QStringList{a, "twice/hard.ttf"};
        QTest::newRow("by a symbolic link") << QStringList{a, "twice/link.ttf"};
        QTest::newRow("in a folder and named") << QStringList{a, "twice"};
        QTest::newRow("in a folder and by a link to it")
            << QStringList{"twice", "twice/linked.ttf"};
        QTest::newRow("folder twice") << QStringList{"twice", "twice-link/"};
        QTest::newRow("the same name twice") << QStringList{a, a};
    }

    void sameFileTwice() {
        QFETCH(QStringList, paths);
        const QString a = work(QStringLiteral("twice/a.ttf"));
        makeEntry(Entry::Font, a);
        makeFolder(work(QStringLiteral("twice/sub")));
        // A hard link shares the file itself, so the scan must tell files apart by what they are,
        // not by their path; link returns 0 on success.
        if (::link(QFile::encodeName(a).constData(),
                   QFile::encodeName(work(QStringLiteral("twice/hard.ttf"))).constData()))
            QFAIL("cannot make a hard link");
        makeLink(QStringLiteral("a.ttf"), work(QStringLiteral("twice/link.ttf")));
        makeLink(a, work(QStringLiteral("twice/linked.ttf")));
        makeLink(work(QStringLiteral("twice")), work(QStringLiteral("twice-link")));
        QStringList named;
        for (const QString& path : paths)
            named.append(work(path));
        const FontFileScan scan = scanFontFiles(named);
        // Only twice/a.ttf is kept. In a folder, a.ttf comes before hard.ttf, link.ttf and
        // linked.ttf by name, so the other names are dropped as the same file.
        QCOMPARE(scan.files, QStringList{a});
        QCOMPARE(scan.faces->nfont, 1);
        QCOMPARE(scan.problems, Problems());
    }

    // The caller stops the reading at its first news: what was read until then is kept.
    void stop_data() {
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("folder, stopped") << true << false;
        QTest::newRow("folder, let go on") << true << true;
        QTest::newRow("named files, stopped") << false << false;
        QTest::newRow("named files, let go on") << false << true;
    }

    void stop() {
        QFETCH(bool, inFolder);
        QFETCH(bool, goOn);
        const QString folder = work(QStringLiteral("stop"));
        const QStringList files{folder + "/a.ttf", folder + "/b.ttf", folder + "/c.ttf"};
        for (const QString& file : files)
            makeEntry(Entry::Font, file);
        QList<std::pair<qsizetype, qsizetype>> news;
        const FontFileScan scan = scanFontFiles(inFolder ? QStringList{folder} : files,
                                                [&](qsizetype read, qsizetype found) {
                                                    news.append({read, found});
                                                    return goOn;
                                                });
        QVERIFY(!news.isEmpty());
        for (const auto& [read, found] : news)
            QVERIFY2(read > 0 && read <= found,
                     qPrintable(QString("%1 of %2").arg(read).arg(found)));
        // Named files are all found from the start; a folder's entries once it is listed.
        QCOMPARE(news.first().second, inFolder ? 4 : 3);
        QCOMPARE(scan.cancelled, !goOn);
        // Stopping at the first news keeps only the first file, and one face for each file kept.
        QCOMPARE(scan.files, goOn ? files : files.first(1));
        QCOMPARE(scan.faces->nfont, scan.files.size());
        if (!goOn)
            QCOMPARE(news.size(), 1);
    }

    // A file removed once the folder was listed, before its turn came, is told as missing.
    void removedBeforeItsTurn_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a font") << "b.ttf";
        QTest::newRow("another file") << "b.txt";
    }

    void removedBeforeItsTurn() {
        QFETCH(QString, name);
        const QString folder = work(QStringLiteral("removed"));
        makeEntry(Entry::Font, folder + "/a.ttf");
        makeEntry(Entry::Font, folder + "/" + name);
        makeEntry(Entry::Font, folder + "/c.ttf");
        bool removed = false;
        // At the first news the folder is already listed, and a.ttf is read; removing the middle
        // entry then makes it vanish before its turn.
        const FontFileScan scan = scanFontFiles({folder}, [&](qsizetype, qsizetype) {
            if (!removed)
                removed = QFile::remove(folder + "/" + name);
            return true;
        });
        QVERIFY(removed);
        QCOMPARE(scan.files, (QStringList{folder + "/a.ttf", folder + "/c.ttf"}));
        // The removed entry is told missing even when its name, b.txt, would otherwise have it
        // passed over.
        const Problems problems{{folder + "/" + name, missing}};
        QCOMPARE(scan.problems, problems);
    }

    // Ten thousand small files that are no fonts, beside one font.
    void largeFolderOfOtherFiles() {
        const QString folder = work(QStringLiteral("many"));
        makeFolder(folder);
        // Names run from note-00000.txt to note-09999.txt; font.ttf sorts before them.
        for (int i = 0; i < 10000; ++i)
            writeFile(folder + QString::asprintf("/note-%05d.txt", i),
                      QByteArray("note ") + QByteArray::number(i));
        makeEntry(Entry::Font, folder + "/font.ttf");
        qsizetype lastRead = 0;
        qsizetype lastFound = 0;
        const FontFileScan scan = scanFontFiles({folder}, [&](qsizetype read, qsizetype found) {
            lastRead = read;
            lastFound = found;
            return true;
        });
        QCOMPARE(scan.problems, Problems());
        QCOMPARE(scan.files, QStringList{folder + "/font.ttf"});
        QVERIFY(!scan.cancelled);
        // The folder and its entries were all found before the reading came to its last ones.
        QCOMPARE(lastFound, 10002);
        QVERIFY(lastRead <= lastFound);
    }
};

// A QCoreApplication is enough, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestFontFileScan)
#include "tst_fontfilescan.moc"
