#include "OutputFile.h"

#include "Exceptions.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end the program: while it
// is held back for this thread the write fails with EPIPE instead, and the signal it leaves
// pending is taken away before the thread receives signals again.
class BrokenPipeSignalHeld {
public:
    BrokenPipeSignalHeld() {
        sigemptyset(&m_brokenPipe);
        sigaddset(&m_brokenPipe, SIGPIPE);
        m_wasPending = isPending();
        pthread_sigmask(SIG_BLOCK, &m_brokenPipe, &m_previous);
    }
    ~BrokenPipeSignalHeld() {
        const int error = errno;
        if (!m_wasPending && isPending()) {
            const timespec now{};
            sigtimedwait(&m_brokenPipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
        errno = error;
    }
    BrokenPipeSignalHeld(const BrokenPipeSignalHeld&) = delete;
    BrokenPipeSignalHeld& operator=(const BrokenPipeSignalHeld&) = delete;

private:
    static bool isPending() {
        sigset_t pending;
        sigpending(&pending);
        return sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t m_brokenPipe{};
    sigset_t m_previous{};
    bool m_wasPending = false;
};

// Writes every byte as a pipe or a device takes them: in parts, again after a signal, and once
// there is room when the descriptor does not wait (a pipe opened without waiting for its reader).
// Returns 0, or the system's error number.
int writeAll(int descriptor, const char* data, qsizetype size) {
    const BrokenPipeSignalHeld held;
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written > 0) {
            data += written;
            size -= written;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd room{descriptor, POLLOUT, 0};
            if (poll(&room, 1, -1) < 0 && errno != EINTR)
                return errno;
        } else if (written == 0 || errno != EINTR) {
            return written == 0 ? EIO : errno;
        }
    }
    return 0;
}

const QString notAFileToWrite = QStringLiteral(
    "ce n'est ni un fichier ordinaire, ni un tube, ni un périphérique en mode caractère");

} // namespace

OutputFile::OutputFile(const QString& path, Waiting waiting) : m_path(path) {
    // Looked at through links: a link to a pipe is a pipe, a link to a file a file.
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0) {
        if (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode)) {
            openDirectly(waiting);
            return;
        }
        if (S_ISDIR(target.st_mode))
            fail(Messages::reasonOf(EISDIR));
        if (!S_ISREG(target.st_mode))
            fail(notAFileToWrite);
    } else if (errno != ENOENT) { // a missing file is made, in its folder if there is one
        fail(Messages::reasonOf(errno));
    }
    m_file.emplace(path);
    // Unbuffered, so that a failed write (a full disk) shows in what write() returns: Qt's commit
    // misses one at the buffer's flush and would put the cut file in place of the old one.
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failInSaveFile();
}

OutputFile::OutputFile(StandardOutput)
    : m_path(QStringLiteral("/dev/stdout")),
      m_descriptor(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)) {
    if (m_descriptor < 0)
        fail(Messages::reasonOf(errno));
}

OutputFile::~OutputFile() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void OutputFile::openDirectly(Waiting waiting) {
    // Without waiting, a pipe that nobody reads fails at once (ENXIO).
    const int flags =
        O_WRONLY | O_NOCTTY | O_CLOEXEC | (waiting == Waiting::never ? O_NONBLOCK : 0);
    do
        m_descriptor = ::open(QFile::encodeName(m_path).constData(), flags);
    while (m_descriptor < 0 && errno == EINTR);
    if (m_descriptor < 0)
        fail(Messages::reasonOf(errno));
}

void OutputFile::write(const char* data, qsizetype size) {
    if (m_file) {
        errno = 0;
        if (m_file->write(data, size) != size)
            failInSaveFile();
    } else if (const int error = writeAll(m_descriptor, data, size)) {
        fail(Messages::reasonOf(error));
    }
}

void OutputFile::commit() {
    if (m_file) {
        errno = 0;
        if (!m_file->commit())
            failInSaveFile();
        return;
    }
    // A device may tell only at its close that it could not take what it was given. On Linux
    // the descriptor is closed even when close() is interrupted.
    if (::close(std::exchange(m_descriptor, -1)) != 0 && errno != EINTR)
        fail(Messages::reasonOf(errno));
}

void OutputFile::fail(const QString& reason) const {
    throw EFCreateError(m_path, reason);
}

void OutputFile::failInSaveFile() const {
    // The save file leaves the error number of the system call that failed; its own checks (a
    // file that may not be written) leave none, and say why in their own words.
    fail(errno != 0 ? Messages::reasonOf(errno) : m_file->errorString());
}
