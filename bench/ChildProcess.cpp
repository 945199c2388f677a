#include "ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// QProcess does not report a child's resource use, so the child is started and reaped by hand:
// wait4() gives the CPU time and peak memory of exactly that process.
std::vector<QByteArray> environmentWith(const QProcessEnvironment& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    std::vector<QByteArray> entries;
    for (const QString& entry : environment.toStringList())
        entries.push_back(entry.toLocal8Bit());
    return entries;
}

std::vector<char*> pointersTo(std::vector<QByteArray>& texts) {
    std::vector<char*> pointers;
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

QByteArray readAll(int descriptor) {
    QByteArray output;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            output.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            return output;
    }
}

} // namespace

ChildRun runChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extraEnvironment, const QString& workingFolder) {
    std::vector<QByteArray> argumentTexts{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<QByteArray> environmentTexts = environmentWith(extraEnvironment);
    std::vector<char*> envp = pointersTo(environmentTexts);
    const QByteArray folder = workingFolder.toLocal8Bit();

    // Closed on exec: benchmarks start children from two threads at once, and a child holding
    // another child's write end would keep that one's reader waiting until both had ended.
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(output[0]);
        close(output[1]);
        return {};
    }
    if (child == 0) {
        // dup2 leaves the copy open across exec.
        dup2(output[1], STDOUT_FILENO);
        if (!folder.isEmpty() && chdir(folder.constData()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(output[1]);
    ChildRun run;
    run.output = readAll(output[0]);
    close(output[0]);
    int status = 0;
    struct rusage usage {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakResidentBytes = qint64(usage.ru_maxrss) * 1024;
    return run;
}
