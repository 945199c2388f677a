#pragma once

#include "FontTables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The naming table of an OpenType or TrueType face: its records, each a text in one platform's
// encoding and language, and the one the program shows for a name.

struct NameRecord {
    quint16 platform = 0; // 0 Unicode, 1 Macintosh, 3 Windows
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0; // 0 copyright, 5 version, 9 designer...
    QByteArray bytes;   // as stored
    friend bool operator==(const NameRecord&, const NameRecord&) = default;
};

// The well-known name ids the program shows.
enum NameId : quint16 {
    copyrightName = 0,
    subfamilyName = 2,
    versionName = 5,
    manufacturerName = 8,
    designerName = 9,
    licenceName = 13,
    licenceAddressName = 14,
    typographicSubfamilyName = 17,
};

// The records of face faceIndex's naming table, in the table's order. A record whose text does
// not lie inside the table's storage is left out; no records when the bytes are no such font, the
// table is missing or its record array does not lie inside it.
QList<NameRecord> readNameRecords(FontBytes& font, int faceIndex);

// The same, from a whole font file in memory.
QList<NameRecord> parseNameRecords(const QByteArray& bytes, int faceIndex = 0);

// The record shown for a name: the Windows one in American English (language 0x409), else the
// first Unicode or Windows record, else the first Macintosh Roman one; empty when none is there.
std::optional<NameRecord> chosenNameRecord(const QList<NameRecord>& records, quint16 nameId);

// A record's text: UTF-16 for the Unicode and Windows platforms, with U+FFFD for each code unit
// that cannot be read (a lone surrogate, an odd last byte); Mac OS Roman for the Macintosh one;
// empty for any other encoding.
QString decodedNameRecord(const NameRecord& record);

// The chosen record's text, empty when there is none.
QString nameText(const QList<NameRecord>& records, quint16 nameId);
