#include "Exceptions.h"
#include "FileKinds.h"
#include "OutputFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// The output file on every kind of target: regular files replaced whole, pipes and devices
// written into and left as they are, anything else refused.

namespace {

enum class Target { newFile, existingFile, linkToFile, pipe, device, folder, socket, missing };

// Pipes and sockets included.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot |
                                  QDir::Hidden);
}

// More than a pipe holds, so that a writer has to wait for its reader; no two neighbouring
// kilobytes alike.
QByteArray payload() {
    QByteArray bytes(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 1024) % 251);
    return bytes;
}

// Writes the bytes in parts of uneven sizes, as the program's writers hand them over.
void writeInParts(OutputFile& output, const QByteArray& bytes) {
    qsizetype done = 0;
    for (qsizetype part = 1; done < bytes.size(); part = part * 3 + 1) {
        const qsizetype size = qMin(part, bytes.size() - done);
        output.write(bytes.constData() + done, size);
        done += size;
    }
}

// Another thread reading a named pipe to its end. It opens the pipe before the writer does,
// without waiting, as a program waiting for its input has it open.
class PipeReader {
public:
    explicit PipeReader(const QString& path)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK)),
          m_thread([this] { readToTheEnd(); }) {}
    ~PipeReader() { received(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // Waits until the writer has closed the pipe.
    const QByteArray& received() {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    void readToTheEnd() {
        // Until a writer has come and gone, the pipe neither ends nor hangs up. A writer that
        // never comes (the pipe replaced by a file) is given up after a while.
        char buffer[65536];
        pollfd ready{m_descriptor, POLLIN, 0};
        while (m_descriptor >= 0 && ::poll(&ready, 1, 60000) > 0) {
            const ssize_t size = ::read(m_descriptor, buffer, sizeof buffer);
            if (size == 0 || (size < 0 && errno != EAGAIN && errno != EINTR))
                break;
            if (size > 0)
                m_received.append(buffer, size);
        }
        ::close(m_descriptor);
    }

    int m_descriptor;
    QByteArray m_received;
    std::thread m_thread;
};

void makeSocket(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        qFatal("socket path too long");
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        qFatal("cannot make a socket");
    ::close(socket);
}

bool brokenPipeSignalBlockedOrPending() {
    sigset_t blocked;
    sigset_t pending;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigpending(&pending);
    return sigismember(&blocked, SIGPIPE) == 1 || sigismember(&pending, SIGPIPE) == 1;
}

} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(OutputFile::Waiting)

class TestOutputFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Makes the target of a row; devices are the system's own.
    QString makeTarget(Target target, const QString& name) {
        const QString where = name.startsWith(u'/') ? name : path(name);
        switch (target) {
        case Target::existingFile:
            writeFile(where, QByteArray(5 << 20, 'o'));
            break;
        case Target::linkToFile:
            writeFile(path(QStringLiteral("real")), "the old content");
            QFile::link(QStringLiteral("real"), where);
            break;
        case Target::pipe:
            ::mkfifo(QFile::encodeName(where).constData(), 0600);
            break;
        case Target::folder:
            QDir().mkdir(where);
            break;
        case Target::socket:
            makeSocket(where);
            break;
        case Target::newFile:
        case Target::device:
        case Target::missing:
            break;
        }
        return where;
    }

private slots:
    void init() {
        for (const QString& entry : entriesOf(m_dir.path()))
            QFileInfo(path(entry)).isDir() && !QFileInfo(path(entry)).isSymLink()
                ? QDir(path(entry)).removeRecursively()
                : QFile::remove(path(entry));
    }

    // Every byte reaches the target, which stays what it was; nothing else is left in its folder.
    void writesEveryKindOfTarget_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OutputFile::Waiting>("waiting");
        QTest::addColumn<QString>("kind");
        const auto never = OutputFile::Waiting::never;
        QTest::newRow("a new file") << Target::newFile << "target" << never << "file";
        QTest::newRow("a longer file, replaced whole")
            << Target::existingFile << "target" << never << "file";
        QTest::newRow("a link to a file") << Target::linkToFile << "target" << never << "link";
        QTest::newRow("a pipe, from a window") << Target::pipe << "target" << never << "pipe";
        QTest::newRow("a pipe, from the command line")
            << Target::pipe << "target" << OutputFile::Waiting::mayWait << "pipe";
        QTest::newRow("a device that takes everything")
            << Target::device << "/dev/null" << never << "character device";
    }
    void writesEveryKindOfTarget() {
        QFETCH(Target, target);
        QFETCH(QString, name);
        QFETCH(OutputFile::Waiting, waiting);
        const QString where = makeTarget(target, name);
        const QStringList before = entriesOf(m_dir.path());
        std::optional<PipeReader> reader;
        if (target == Target::pipe)
            reader.emplace(where);
        const QByteArray bytes = payload();
        {
            OutputFile output(where, waiting);
            writeInParts(output, bytes);
            output.commit();
        }
        QTEST(fileKindOf(where), "kind");
        if (reader)
            QCOMPARE(reader->received(), bytes);
        else if (target != Target::device)
            QCOMPARE(contentOf(where), bytes);
        QCOMPARE(entriesOf(m_dir.path()),
                 target == Target::newFile ? QStringList{QStringLiteral("target")} : before);
        if (target == Target::linkToFile)
            QCOMPARE(QFile::symLinkTarget(where), path(QStringLiteral("real")));
    }

    // A target that cannot be written says why, and is left as it was: no other file is left.
    void refusesWhatItCannotWrite_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << Target::folder << "target"
                                  << "c'est un dossier"
                                  << "folder";
        QTest::newRow("a socket")
            << Target::socket << "target"
            << "ce n'est ni un fichier ordinaire, ni un tube, ni un périphérique en mode caractère"
            << "socket";
        QTest::newRow("a pipe nobody reads") << Target::pipe << "target"
                                             << "aucun programme ne lit ce tube"
                                             << "pipe";
        QTest::newRow("a pipe whose reader goes") << Target::pipe << "target"
                                                  << "le programme qui lisait le tube l'a fermé"
                                                  << "pipe";
        QTest::newRow("a full device") << Target::device << "/dev/full"
                                       << "plus de place sur le disque"
                                       << "character device";
        QTest::newRow("a missing folder") << Target::missing << "absent/target"
                                          << "le dossier n'existe pas"
                                          << "nothing";
        QTest::newRow("a file in the path") << Target::missing << "real/target"
                                            << "une partie du chemin n'est pas un dossier"
                                            << "nothing";
    }
    void refusesWhatItCannotWrite() {
        QFETCH(Target, target);
        QFETCH(QString, name);
        writeFile(path(QStringLiteral("real")), "a file");
        const QString where = makeTarget(target, name);
        const QStringList before = entriesOf(m_dir.path());
        const bool readerGoes = QTest::currentDataTag() == QByteArray("a pipe whose reader goes");
        const int reader =
            readerGoes ? ::open(QFile::encodeName(where).constData(), O_RDONLY | O_NONBLOCK) : -1;
        QString message;
        try {
            OutputFile output(where, OutputFile::Waiting::never);
            if (readerGoes)
                ::close(reader);
            writeInParts(output, payload());
            output.commit();
        } catch (const EFCreateError& error) {
            message = error.message();
        }
        QFETCH(QString, reason);
        QCOMPARE(message, QStringLiteral("Ne peut créer le fichier %1 : %2").arg(where, reason));
        QTEST(fileKindOf(where), "kind");
        QCOMPARE(entriesOf(m_dir.path()), before);
        if (target == Target::folder)
            QVERIFY(entriesOf(where).isEmpty());
        // The process lives on, and takes the signal again as before.
        QVERIFY(!brokenPipeSignalBlockedOrPending());
    }

    // Without a commit a regular file keeps its old content, and a pipe gets only what was
    // written: the reader sees its end.
    void withoutCommit_data() {
        QTest::addColumn<Target>("target");
        QTest::newRow("an existing file") << Target::existingFile;
        QTest::newRow("a pipe") << Target::pipe;
    }
    void withoutCommit() {
        QFETCH(Target, target);
        const QString where = makeTarget(target, QStringLiteral("target"));
        const QStringList before = entriesOf(m_dir.path());
        std::optional<PipeReader> reader;
        QByteArray old;
        if (target == Target::pipe)
            reader.emplace(where);
        else
            old = contentOf(where);
        {
            OutputFile output(where, OutputFile::Waiting::never);
            output.write("begun", 5);
        }
        if (reader)
            QCOMPARE(reader->received(), QByteArray("begun"));
        else
            QCOMPARE(contentOf(where), old);
        QCOMPARE(entriesOf(m_dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
