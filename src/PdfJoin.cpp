#include "PdfJoin.h"

#include "Exceptions.h"
#include "GatheredOutput.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <cstdio>
#include <map>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <string>
#include <utility>
#include <vector>

namespace {

// The joined document's own objects: its catalogue and its tree of pages, a single node.
constexpr int catalogueNumber = 1;
constexpr int pagesNumber = 2;

// The joined document, written object by object as each file is read. qpdf reads and parses each
// file, one at a time; the writing is ours because qpdf's writer needs every object of the
// document in one QPDF, which held about 37 KB a family of a sheet (0.75 GB for 20,000 families)
// until it was written. What stays from one file to the next is an offset an object and a number
// a page.
class JoinedDocument {
public:
    explicit JoinedDocument(OutputFile& output) : m_output(output) {}

    // Writes a file's pages and everything they refer to, renumbered; with its document
    // information (title, creator, dates) when asked.
    void add(QPDF& file, bool withInformation);
    // Writes the catalogue, the pages' tree, the cross-reference table and the trailer.
    void finish();

private:
    // A file's objects in the order they are first referred to, numbered in the joined document.
    struct Renumbered {
        std::map<QPDFObjGen, int> numbers;
        std::vector<QPDFObjectHandle> objects;
    };

    int numberOf(Renumbered& file, QPDFObjectHandle object);
    int newNumber();
    // Writes a dictionary's entries but the one of `replacedKey`, and then `last` ("/Key value").
    void writeEntries(Renumbered& file, QPDFObjectHandle dictionary, const std::string& replacedKey,
                      const std::string& last);
    // A value as a reference when it is an object of its own.
    void writeValue(Renumbered& file, QPDFObjectHandle value);
    void writeDirect(Renumbered& file, QPDFObjectHandle value);
    void writeObject(Renumbered& file, QPDFObjectHandle object, int number);
    void write(const std::string& text);
    void write(const char* data, size_t size);

    GatheredOutput m_output;
    qint64 m_written = 0;
    QList<qint64> m_offsets{0, 0}; // of objects 1, 2...: the catalogue and the pages' tree first
    QList<int> m_pages;
    QSet<int> m_pageObjects; // of the file being added
    int m_information = 0;
};

void JoinedDocument::write(const char* data, size_t size) {
    m_output.write(data, qsizetype(size));
    m_written += qint64(size);
}

void JoinedDocument::write(const std::string& text) {
    write(text.data(), text.size());
}

int JoinedDocument::newNumber() {
    m_offsets.append(0);
    return int(m_offsets.size());
}

int JoinedDocument::numberOf(Renumbered& file, QPDFObjectHandle object) {
    const auto [known, added] = file.numbers.try_emplace(object.getObjGen(), 0);
    if (added) {
        known->second = newNumber();
        file.objects.push_back(object);
    }
    return known->second;
}

void JoinedDocument::writeValue(Renumbered& file, QPDFObjectHandle value) {
    if (value.isIndirect())
        write(std::to_string(numberOf(file, value)) + " 0 R");
    else
        writeDirect(file, value);
}

void JoinedDocument::writeDirect(Renumbered& file, QPDFObjectHandle value) {
    if (value.isArray()) {
        write("[", 1);
        for (const QPDFObjectHandle& item : value.getArrayAsVector()) {
            writeValue(file, item);
            write(" ", 1);
        }
        write("]", 1);
    } else if (value.isDictionary())
        writeEntries(file, value, {}, {});
    else
        write(value.unparseResolved());
}

void JoinedDocument::writeEntries(Renumbered& file, QPDFObjectHandle dictionary,
                                  const std::string& replacedKey, const std::string& last) {
    write("<<", 2);
    for (auto& [key, value] : dictionary.getDictAsMap()) {
        if (key == replacedKey || value.isNull())
            continue;
        write(QPDFObjectHandle::newName(key).unparse() + " ");
        writeValue(file, value);
        write(" ", 1);
    }
    write(last + ">>");
}

void JoinedDocument::writeObject(Renumbered& file, QPDFObjectHandle object, int number) {
    m_offsets[number - 1] = m_written;
    write(std::to_string(number) + " 0 obj\n");
    if (object.isStream()) {
        // The data as the file has it, still compressed; its length given here rather than by
        // another object.
        const std::shared_ptr<Buffer> data = object.getRawStreamData();
        writeEntries(file, object.getDict(), "/Length",
                     "/Length " + std::to_string(data->getSize()));
        write("\nstream\n");
        write(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        write("\nendstream");
    } else if (m_pageObjects.contains(number))
        writeEntries(file, object, "/Parent", "/Parent " + std::to_string(pagesNumber) + " 0 R");
    else
        writeDirect(file, object);
    write("\nendobj\n");
}

void JoinedDocument::add(QPDF& file, bool withInformation) {
    if (m_written == 0)
        write("%PDF-" + file.getPDFVersion() + "\n%\xe2\xe3\xcf\xd3\n");
    // Attributes a page inherits from the file's tree of pages go with it.
    file.pushInheritedAttributesToPage();
    Renumbered renumbered;
    m_pageObjects.clear();
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
        const int number = numberOf(renumbered, page.getObjectHandle());
        m_pages.append(number);
        m_pageObjects.insert(number);
    }
    if (QPDFObjectHandle information = file.getTrailer().getKey("/Info");
        withInformation && information.isIndirect())
        m_information = numberOf(renumbered, information);
    // Writing an object numbers those it refers to, which are written after it.
    for (size_t i = 0; i < renumbered.objects.size(); ++i) {
        const QPDFObjectHandle object = renumbered.objects[i];
        writeObject(renumbered, object, renumbered.numbers.at(object.getObjGen()));
    }
}

void JoinedDocument::finish() {
    m_offsets[catalogueNumber - 1] = m_written;
    write(std::to_string(catalogueNumber) + " 0 obj\n<</Type /Catalog /Pages " +
          std::to_string(pagesNumber) + " 0 R>>\nendobj\n");
    m_offsets[pagesNumber - 1] = m_written;
    write(std::to_string(pagesNumber) + " 0 obj\n<</Type /Pages /Count " +
          std::to_string(m_pages.size()) + " /Kids [");
    for (const int page : std::as_const(m_pages))
        write(std::to_string(page) + " 0 R ");
    write("]>>\nendobj\n");
    const qint64 table = m_written;
    write("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
    char entry[21];
    for (const qint64 offset : std::as_const(m_offsets)) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        write(entry, 20);
    }
    std::string trailer = "trailer\n<</Size " + std::to_string(m_offsets.size() + 1) + " /Root " +
                          std::to_string(catalogueNumber) + " 0 R";
    if (m_information > 0)
        trailer += " /Info " + std::to_string(m_information) + " 0 R";
    write(trailer + ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    m_output.flush();
}

void writeJoined(const QStringList& files, OutputFile& output) {
    JoinedDocument joined(output);
    for (qsizetype i = 0; i < files.size(); ++i) {
        QPDF file;
        file.processFile(QFile::encodeName(files[i]).constData());
        joined.add(file, i == 0);
    }
    joined.finish();
}

} // namespace

void joinPdfFiles(const QStringList& files, OutputFile& output) {
    try {
        writeJoined(files, output);
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("Le PDF n'a pu être écrit : %1")
                            .arg(QString::fromLocal8Bit(error.what())));
    }
}
