#pragma once

// What the tests build their fixture files with.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QSysInfo>
#include <QtEndian>
#include <QtGlobal>

// A file laid out field by field, in the byte order of its format: big-endian for font tables,
// little-endian for Windows pictures.
template <QSysInfo::Endian order> class Fields {
public:
    Fields& u8(quint8 value) { return add(value); }
    Fields& u16(quint16 value) { return add(value); }
    Fields& u32(quint32 value) { return add(value); }
    // Four characters, as a table's tag.
    Fields& tag(const char* name) {
        m_data.append(name, 4);
        return *this;
    }
    Fields& zeros(qsizetype count) {
        m_data.append(count, '\0');
        return *this;
    }
    Fields& bytes(const QByteArray& bytes) {
        m_data += bytes;
        return *this;
    }
    // Zeros up to a size, where the format leaves room or the test skips fields.
    Fields& padTo(qsizetype size) { return zeros(qMax<qsizetype>(0, size - m_data.size())); }
    const QByteArray& data() const { return m_data; }

private:
    template <typename T> Fields& add(T value) {
        char field[sizeof(T)];
        if constexpr (order == QSysInfo::BigEndian)
            qToBigEndian(value, field);
        else
            qToLittleEndian(value, field);
        m_data.append(field, sizeof(T));
        return *this;
    }
    QByteArray m_data;
};
using BigEndianFields = Fields<QSysInfo::BigEndian>;
using LittleEndianFields = Fields<QSysInfo::LittleEndian>;

// A whole file's bytes; none for a file that cannot be read.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a whole file; a test cannot go on without its fixture.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
