#pragma once

#include "FontconfigHandles.h"
#include <QHash>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <memory>

// Fonts the user opens from files and folders without installing them, read as fontconfig reads
// installed ones, so that every part of the program sees them as it sees installed faces.

// A file or folder the user named, or a font file found in a folder, that gives no face, and why
// (in French, for an error box or standard error).
struct FontFileProblem {
    QString path;
    QString reason;
    friend bool operator==(const FontFileProblem&, const FontFileProblem&) = default;
};

struct FontFileScan {
    // Every face of every font file read, as fontconfig's FcFreeTypeQueryAll() describes it (its
    // FC_FILE the file's absolute path), files in the order found. Never null.
    FontSetHandle faces;
    // The font files read, absolute, each once however often it was named or reached.
    QStringList files;
    // What gave no face: a named file that is no font (or missing, unreadable, cut short, no
    // regular file), a folder that cannot be read, and a font file of a folder that fails. A
    // folder's other files that are no fonts are passed over without a word.
    QList<FontFileProblem> problems;
    // The user stopped the reading: faces and files hold what was read until then.
    bool cancelled = false;
    // A web font's faces are read from an sfnt file unpacked from it (WebFontUnpacking.h), in a
    // folder of its own kept as long as the reading is: the web font's path by the unpacked one.
    QHash<QString, QString> webFontsByUnpacked;
    std::shared_ptr<const QTemporaryDir> unpackedFolder;
};

// Told how far the reading has gone: the paths read and those found so far (named, or listed in
// the folders read until then; read never passes found, and meets it at the end). Called once the
// first path is read, then at most every 50 ms, from the reading's thread. Returns false to stop.
using FontScanProgress = std::function<bool(qsizetype read, qsizetype found)>;

// Reads the fonts of files and of folders with their subfolders, in the order named. Never blocks
// on a file that is not regular (a pipe, a device), never loops on a link cycle, reads each file
// once.
FontFileScan scanFontFiles(const QStringList& paths, const FontScanProgress& progress = {});
