#include "MadeFonts.h"
#include "RunProgram.h"
#include "TestFiles.h"
#include "UserFontInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Installing font files for the user: into the user's font folder, never over a file there, never
// twice the same bytes, nothing left of a call that fails; checked with fontconfig's own tools
// (fc-list, and fc-cat for the folder's cache), over fonts built here with fontTools under
// families no machine has installed.

namespace {

const QString pourMoi = QStringLiteral("Glyphora Pour Moi");
const QString pourMoiDeux = QStringLiteral("Glyphora Pour Moi Deux");
const QString pourMoiTrois = QStringLiteral("Glyphora Pour Moi Trois");

// The fonts of the user's font folder alone, as a desktop session's configuration names it, with
// the cache in the user's cache folder.
const QByteArray userConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir prefix="xdg">fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

// How a file given to the installer fails.
enum class Failure { Missing, Pipe, Folder, Unreadable, ReadOnlyFolder, TooLarge };

// Every entry under a folder, hidden ones too, by path from it.
QStringList entriesUnder(const QString& folder) {
    QStringList entries;
    QDirIterator iterator(folder,
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
    while (iterator.hasNext())
        entries.append(QDir(folder).relativeFilePath(iterator.next()));
    entries.sort();
    return entries;
}

// As root the checks of permissions cannot fail: such cases are skipped.
bool permissionsHold() {
    return ::geteuid() != 0;
}

} // namespace

class TestUserFontInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installsIntoTheUserFolder_data();
    void installsIntoTheUserFolder();
    void givesAHiddenFileAVisibleName();
    void copiesNothingTwice();
    void keepsApartWhatBearsATakenName_data();
    void keepsApartWhatBearsATakenName();
    void findsTheSameBytesUnderAnyName_data();
    void findsTheSameBytesUnderAnyName();
    void leavesNothingOfAFailedCall_data();
    void leavesNothingOfAFailedCall();
    void tellsWhenTheFolderCannotBeMade();

private:
    // The environment of the user's other programs: what fc-list and fc-cat are run in.
    QProcessEnvironment userEnvironment() const;
    // What fontconfig lists for the user, family by file.
    QMap<QString, QString> listedFamilies() const;
    // The files fontconfig's cache of the folder holds, if the cache is up to date.
    QStringList cachedFiles(const QString& folder) const;
    QString home() const { return m_user->filePath(QStringLiteral("home")); }
    QString dataHome() const { return m_user->filePath(QStringLiteral("data")); }
    QString fontFolder() const { return dataHome() + QStringLiteral("/fonts"); }

    QTemporaryDir m_fonts;
    // The fonts built, each of its own family, all named PourMoi.ttf.
    QString m_pourMoi;
    QString m_pourMoiDeux;
    QString m_pourMoiTrois;
    // The user's home, data and cache folders, new for each case.
    std::unique_ptr<QTemporaryDir> m_user;
};

QProcessEnvironment TestUserFontInstall::userEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // fontconfig takes XDG_DATA_HOME as it is, even empty or relative: it is asked as a session
    // that keeps to the rules sees the folder.
    if (!QDir::isAbsolutePath(environment.value(QStringLiteral("XDG_DATA_HOME"))))
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
    return environment;
}

QMap<QString, QString> TestUserFontInstall::listedFamilies() const {
    QByteArray output;
    if (run(QStringLiteral("fc-list"),
            {QStringLiteral("--format"), QStringLiteral("%{file}\t%{family}\n")}, &output, nullptr,
            userEnvironment()) != 0)
        qFatal("fc-list failed");
    QMap<QString, QString> families;
    for (const QString& line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts))
        families.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    return families;
}

QStringList TestUserFontInstall::cachedFiles(const QString& folder) const {
    QStringList files;
    const QDir cache(m_user->filePath(QStringLiteral("cache/fontconfig")));
    for (const QString& cacheFile : cache.entryList({QStringLiteral("*.cache-*")}, QDir::Files)) {
        // fc-cat reads a cache file only while it is up to date with its folder.
        QByteArray output;
        run(QStringLiteral("fc-cat"), {QStringLiteral("-v"), cache.filePath(cacheFile)}, &output,
            nullptr, userEnvironment());
        const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
        if (!lines.contains(QStringLiteral("Directory: ") + folder))
            continue;
        for (const QString& line : lines)
            if (line.startsWith(u'"'))
                files.append(line.section(u'"', 1, 1));
    }
    files.sort();
    return files;
}

void TestUserFontInstall::initTestCase() {
    QVERIFY(m_fonts.isValid());
    const QDir fonts(m_fonts.path());
    for (const QString& folder :
         {QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")})
        QVERIFY(fonts.mkdir(folder));
    m_pourMoi = fonts.filePath(QStringLiteral("un/PourMoi.ttf"));
    m_pourMoiDeux = fonts.filePath(QStringLiteral("deux/PourMoi.ttf"));
    m_pourMoiTrois = fonts.filePath(QStringLiteral("trois/PourMoi.ttf"));
    makeFonts({{m_pourMoi, pourMoi}, {m_pourMoiDeux, pourMoiDeux}, {m_pourMoiTrois, pourMoiTrois}});
    const QString configuration = fonts.filePath(QStringLiteral("fonts.conf"));
    writeFile(configuration, userConfiguration);
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
    // A file that outgrows the limit of a case is refused, not a signal that ends the test.
    std::signal(SIGXFSZ, SIG_IGN);
    // The usual mask: the copies are made as any new file of the user is.
    ::umask(022);
}

void TestUserFontInstall::init() {
    m_user = std::make_unique<QTemporaryDir>();
    QVERIFY(m_user->isValid());
    QVERIFY(QDir().mkpath(home()));
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_user->filePath(QStringLiteral("cache"))));
    // No system font folder: fc-list lists the user's fonts alone.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_user->filePath(QStringLiteral("system"))));
}

void TestUserFontInstall::cleanup() {
    // A folder a case made read-only is emptied with the rest.
    QFile::setPermissions(fontFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_user.reset();
}

void TestUserFontInstall::installsIntoTheUserFolder_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("folder");

    const QString underData = QStringLiteral("data/fonts");
    const QString underHome = QStringLiteral("home/.local/share/fonts");
    QTest::newRow("XDG_DATA_HOME") << true << QStringLiteral("data") << underData;
    QTest::newRow("XDG_DATA_HOME ending in /") << true << QStringLiteral("data/") << underData;
    QTest::newRow("XDG_DATA_HOME unset") << false << QString() << underHome;
    QTest::newRow("XDG_DATA_HOME empty") << true << QString() << underHome;
    QTest::newRow("XDG_DATA_HOME relative") << true << QStringLiteral("relative/data") << underHome;
}

// The file goes into the folder the XDG rules name, under its own name, with its very bytes and
// the permissions of any new file, nothing else is left there, and fontconfig's cache of the folder
// and its listing hold it at once.
void TestUserFontInstall::installsIntoTheUserFolder() {
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, folder);
    if (!set)
        qunsetenv("XDG_DATA_HOME");
    else if (value.startsWith(QStringLiteral("data")))
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_user->filePath(value)));
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(value));
    folder = m_user->filePath(folder);
    QCOMPARE(userFontFolder(), folder);

    const FontInstallation installation = installForUser({m_pourMoi});
    const QString copy = folder + QStringLiteral("/PourMoi.ttf");
    QCOMPARE(installation.problems, QList<FontFileProblem>());
    QCOMPARE(installation.copied, QStringList{copy});
    QCOMPARE(installation.alreadyThere, QStringList());
    QCOMPARE(contentOf(copy), contentOf(m_pourMoi));
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(copy).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
    QCOMPARE(entriesUnder(folder), QStringList{QStringLiteral("PourMoi.ttf")});
    // The cache is looked at first: listing the fonts would write it.
    QCOMPARE(cachedFiles(folder), QStringList{QStringLiteral("PourMoi.ttf")});
    QCOMPARE(listedFamilies().value(copy), pourMoi);
}

// fontconfig passes over files of hidden names: the copy of one is named without the dots.
void TestUserFontInstall::givesAHiddenFileAVisibleName() {
    const QString hidden = m_user->filePath(QStringLiteral("..PourMoi.ttf"));
    QVERIFY(QFile::copy(m_pourMoi, hidden));

    const FontInstallation installation = installForUser({hidden});
    const QString copy = fontFolder() + QStringLiteral("/PourMoi.ttf");
    QCOMPARE(installation.copied, QStringList{copy});
    QCOMPARE(listedFamilies().value(copy), pourMoi);
}

// The same file installed again copies nothing.
void TestUserFontInstall::copiesNothingTwice() {
    QCOMPARE(installForUser({m_pourMoi}).copied.size(), 1);
    const QStringList before = entriesUnder(fontFolder());

    FontInstallation again = installForUser({m_pourMoi});
    QCOMPARE(again.problems, QList<FontFileProblem>());
    QCOMPARE(again.copied, QStringList());
    QCOMPARE(again.alreadyThere, QStringList{m_pourMoi});
    QCOMPARE(entriesUnder(fontFolder()), before);
}

void TestUserFontInstall::keepsApartWhatBearsATakenName_data() {
    QTest::addColumn<bool>("oneCall");
    QTest::newRow("in one call") << true;
    QTest::newRow("one call each") << false;
}

// Files of one name and other bytes are all kept, the later ones under numbered names, each
// listed with its own family.
void TestUserFontInstall::keepsApartWhatBearsATakenName() {
    QFETCH(bool, oneCall);
    const QStringList sources = {m_pourMoi, m_pourMoiDeux, m_pourMoiTrois};
    QStringList copied;
    if (oneCall) {
        copied = installForUser(sources).copied;
    } else {
        for (const QString& source : sources)
            copied += installForUser({source}).copied;
    }
    const QStringList names = {QStringLiteral("PourMoi.ttf"), QStringLiteral("PourMoi-2.ttf"),
                               QStringLiteral("PourMoi-3.ttf")};
    QStringList sortedNames = names;
    sortedNames.sort();
    QCOMPARE(entriesUnder(fontFolder()), sortedNames);
    QCOMPARE(copied.size(), sources.size());
    const QMap<QString, QString> listed = listedFamilies();
    const QStringList families = {pourMoi, pourMoiDeux, pourMoiTrois};
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QCOMPARE(copied[i], fontFolder() + u'/' + names[i]);
        QCOMPARE(contentOf(copied[i]), contentOf(sources[i]));
        QCOMPARE(listed.value(copied[i]), families[i]);
    }
}

void TestUserFontInstall::findsTheSameBytesUnderAnyName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oneByteChanged");
    QTest::addColumn<bool>("copied");

    QTest::newRow("another name") << QStringLiteral("Autre.ttf") << false << false;
    QTest::newRow("in a subfolder") << QStringLiteral("a/b/Autre.ttf") << false << false;
    QTest::newRow("same size, a byte differs") << QStringLiteral("Autre.ttf") << true << true;
    // fontconfig passes over hidden files: the font is not installed.
    QTest::newRow("hidden") << QStringLiteral(".Autre.ttf") << false << true;
}

// Bytes the folder holds already, under another name or in a subfolder, are not copied again;
// others of the same size are.
void TestUserFontInstall::findsTheSameBytesUnderAnyName() {
    QFETCH(QString, name);
    QFETCH(bool, oneByteChanged);
    QFETCH(bool, copied);
    QByteArray bytes = contentOf(m_pourMoi);
    if (oneByteChanged)
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    const QString held = fontFolder() + u'/' + name;
    QVERIFY(QDir().mkpath(QFileInfo(held).path()));
    writeFile(held, bytes);
    const QStringList before = entriesUnder(fontFolder());

    const FontInstallation installation = installForUser({m_pourMoi});
    QCOMPARE(installation.problems, QList<FontFileProblem>());
    if (copied) {
        QCOMPARE(installation.copied, QStringList{fontFolder() + QStringLiteral("/PourMoi.ttf")});
        QCOMPARE(installation.alreadyThere, QStringList());
    } else {
        QCOMPARE(installation.copied, QStringList());
        QCOMPARE(installation.alreadyThere, QStringList{m_pourMoi});
        QCOMPARE(entriesUnder(fontFolder()), before);
    }
}

void TestUserFontInstall::leavesNothingOfAFailedCall_data() {
    QTest::addColumn<Failure>("failure");
    QTest::newRow("missing file") << Failure::Missing;
    QTest::newRow("pipe with no writer") << Failure::Pipe;
    QTest::newRow("folder") << Failure::Folder;
    QTest::newRow("unreadable file") << Failure::Unreadable;
    QTest::newRow("read-only font folder") << Failure::ReadOnlyFolder;
    QTest::newRow("copy beyond the size allowed") << Failure::TooLarge;
}

// A call whose second file fails copies nothing, the first file's copy gone too, and says why.
void TestUserFontInstall::leavesNothingOfAFailedCall() {
    QFETCH(Failure, failure);
    QVERIFY(QDir().mkpath(fontFolder()));
    QString failing = m_user->filePath(QStringLiteral("failing.ttf"));
    const QString cannotOpen = QStringLiteral("Ne peut ouvrir le fichier %1").arg(failing);
    const auto cannotWrite = [&](const QString& reason) {
        return QStringLiteral("Impossible d'écrire dans le dossier %1 : %2")
            .arg(fontFolder(), reason);
    };
    QList<FontFileProblem> expected = {{failing, cannotOpen}};
    rlimit sizeLimit{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0);
    const rlimit unlimited = sizeLimit;
    switch (failure) {
    case Failure::Missing:
        break;
    case Failure::Pipe:
        QVERIFY(::mkfifo(QFile::encodeName(failing).constData(), 0600) == 0);
        break;
    case Failure::Folder:
        QVERIFY(QDir().mkpath(failing));
        break;
    case Failure::Unreadable:
        if (!permissionsHold())
            QSKIP("root reads any file");
        QVERIFY(QFile::copy(m_pourMoiDeux, failing));
        QVERIFY(QFile::setPermissions(failing, QFileDevice::WriteOwner));
        break;
    case Failure::ReadOnlyFolder:
        if (!permissionsHold())
            QSKIP("root writes into any folder");
        failing = m_pourMoiDeux;
        QVERIFY(
            QFile::setPermissions(fontFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        expected = {{m_pourMoi, cannotWrite(QStringLiteral("vous n'avez pas le droit d'y écrire"))},
                    {failing, cannotWrite(QStringLiteral("vous n'avez pas le droit d'y écrire"))}};
        break;
    case Failure::TooLarge:
        // The second file outgrows the size a process may write, as it would a full disk.
        writeFile(failing, contentOf(m_pourMoiDeux).repeated(200));
        sizeLimit.rlim_cur = 64 * 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &sizeLimit) == 0);
        expected = {{failing, cannotWrite(QStringLiteral("le fichier dépasse la taille permise"))}};
        break;
    }

    const FontInstallation installation = installForUser({m_pourMoi, failing});
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
    QCOMPARE(installation.problems, expected);
    QCOMPARE(installation.copied, QStringList());
    QCOMPARE(entriesUnder(fontFolder()), QStringList());
    QVERIFY(!listedFamilies().values().contains(pourMoi));
}

// A font folder that cannot be made is said, with nothing copied.
void TestUserFontInstall::tellsWhenTheFolderCannotBeMade() {
    QVERIFY(QDir().mkpath(dataHome()));
    writeFile(fontFolder(), "not a folder");

    const FontInstallation installation = installForUser({m_pourMoi});
    QCOMPARE(installation.copied, QStringList());
    QCOMPARE(installation.problems.size(), 1);
    QCOMPARE(installation.problems[0].path, fontFolder());
    QVERIFY2(installation.problems[0].reason.startsWith(
                 QStringLiteral("Impossible de créer le dossier %1 : ").arg(fontFolder())),
             qPrintable(installation.problems[0].reason));
    QCOMPARE(contentOf(fontFolder()), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestUserFontInstall)
#include "tst_userfontinstall.moc"
