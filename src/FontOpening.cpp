#include "FontOpening.h"

#include <QDir>
#include <QProgressDialog>

namespace {

// A reading done sooner than this shows no progress dialog.
constexpr int progressDelay = 500; // milliseconds
// Wide enough for a window manager to show the dialog's whole title.
constexpr int progressWidth = 320;
// The names an error box lists before it says how many more there are.
constexpr qsizetype listedProblems = 20;

} // namespace

std::optional<FontFileScan> readFontsShowingProgress(const QStringList& paths, QWidget* parent) {
    QProgressDialog progress(QStringLiteral("Lecture des polices..."), QStringLiteral("Annuler"), 0,
                             0, parent);
    progress.setWindowTitle(QStringLiteral("Ouvrir des polices"));
    progress.setMinimumWidth(progressWidth);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(progressDelay);
    // The files found grow as folders are read: reaching them is no end.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    FontFileScan scan = scanFontFiles(paths, [&](qsizetype read, qsizetype found) {
        progress.setMaximum(int(qMin<qsizetype>(found, INT_MAX)));
        progress.setValue(int(qMin<qsizetype>(read, INT_MAX)));
        return !progress.wasCanceled();
    });
    if (scan.cancelled)
        return std::nullopt;
    return scan;
}

QString problemsText(const QString& heading, const QList<FontFileProblem>& problems) {
    QStringList lines{heading};
    for (qsizetype i = 0; i < problems.size() && i < listedProblems; ++i)
        lines.append(QStringLiteral("%1 : %2").arg(QDir::toNativeSeparators(problems[i].path),
                                                   problems[i].reason));
    if (problems.size() > listedProblems)
        lines.append(QStringLiteral("... et %1 autres.").arg(problems.size() - listedProblems));
    return lines.join(u'\n');
}
