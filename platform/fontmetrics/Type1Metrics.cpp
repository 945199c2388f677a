#include "Type1Metrics.h"

#include <QtEndian>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

// FreeType reads a Type 1 font's ascender and descender from /FontBBox and its em size from
// /FontMatrix, both in the font's clear text; no library reads these two entries on their
// own, and loading the whole font through FreeType (through Qt) is what costs the time here.

namespace {

constexpr quint64 pfbHeaderLength = 6;
constexpr uchar pfbMarker = 0x80;
constexpr uchar pfbTextSegment = 0x01;
// Clear texts are a few kilobytes; a larger one is not read.
constexpr quint64 largestClearText = quint64(1) << 20;
constexpr int type1UnitsPerEm = 1000;

struct Text {
    const uchar* begin = nullptr;
    const uchar* end = nullptr;
};

std::optional<Text> clearText(FontBytes& font) {
    const uchar* start = font.read(0, qMin<quint64>(pfbHeaderLength, font.size()));
    if (!start)
        return {};
    quint64 offset = 0;
    quint64 length = qMin(font.size(), largestClearText);
    const bool segmented = font.size() >= pfbHeaderLength && start[0] == pfbMarker;
    if (segmented) {
        offset = pfbHeaderLength;
        length = qFromLittleEndian<quint32>(start + 2);
        if (length > largestClearText)
            return {};
    }
    const uchar* bytes = font.read(offset, length);
    if (!bytes)
        return {};
    const std::string_view view(reinterpret_cast<const char*>(bytes), size_t(length));
    const size_t eexec = view.find("eexec");
    // Without the start of the encrypted section, the clear text may go on past what was read.
    if (eexec == std::string_view::npos && !segmented && font.size() > largestClearText)
        return {};
    return Text{bytes, bytes + (eexec == std::string_view::npos ? length : eexec)};
}

bool startsWith(const Text& text, std::string_view prefix) {
    return quint64(text.end - text.begin) >= prefix.size() &&
           std::memcmp(text.begin, prefix.data(), prefix.size()) == 0;
}

bool isSpace(uchar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool isDelimiter(uchar c) {
    return isSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// A decimal number as written: mantissa / 10^scale.
struct Decimal {
    qint64 mantissa = 0;
    int scale = 0;
};

constexpr int largestScale = 18;

qint64 powerOfTen(int exponent) {
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

std::optional<qint64> integral(const Decimal& number) {
    const qint64 unit = powerOfTen(number.scale);
    if (number.mantissa % unit != 0)
        return {};
    return number.mantissa / unit;
}

// mantissa / 10^scale is a thousandth when the mantissa is 10^(scale - 3).
bool isThousandth(const Decimal& number) {
    return number.scale >= 3 && qAbs(number.mantissa) == powerOfTen(number.scale - 3);
}

// The PostScript of a clear text, read a token at a time; strings, comments and the like are
// stepped over whole, so that a name inside them is not taken for an entry.
class Scanner {
public:
    explicit Scanner(const Text& text) : m_at(text.begin), m_end(text.end) {}

    bool atEnd() {
        skipSpaceAndComments();
        return m_at >= m_end;
    }

    // The next name (without its slash) or word; other tokens are stepped over and give an empty
    // view, names and words being told apart by isName.
    std::string_view next(bool& isName) {
        skipSpaceAndComments();
        isName = false;
        const uchar c = *m_at;
        if (c == '(') {
            skipString();
            return {};
        }
        if (c == '<' || c == '>') {
            skipAngled();
            return {};
        }
        if (c == '/') {
            isName = true;
            ++m_at;
            return word();
        }
        if (isDelimiter(c)) {
            ++m_at;
            return {};
        }
        return word();
    }

    // An array of count numbers, in brackets or braces.
    std::optional<std::array<Decimal, 6>> numbers(int count) {
        std::array<Decimal, 6> values{};
        skipSpaceAndComments();
        if (m_at >= m_end || (*m_at != '[' && *m_at != '{'))
            return {};
        ++m_at;
        for (int i = 0; i < count; ++i) {
            skipSpaceAndComments();
            const std::optional<Decimal> value = decimal(word());
            if (!value)
                return {};
            values[size_t(i)] = *value;
        }
        skipSpaceAndComments();
        if (m_at >= m_end || (*m_at != ']' && *m_at != '}'))
            return {};
        ++m_at;
        return values;
    }

private:
    void skipSpaceAndComments() {
        while (m_at < m_end) {
            if (isSpace(*m_at)) {
                ++m_at;
            } else if (*m_at == '%') {
                while (m_at < m_end && *m_at != '\n' && *m_at != '\r')
                    ++m_at;
            } else {
                return;
            }
        }
    }

    void skipString() {
        int depth = 0;
        while (m_at < m_end) {
            const uchar c = *m_at++;
            if (c == '\\' && m_at < m_end)
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return;
        }
    }

    // "<<" and ">>" around dictionaries, or a hexadecimal string.
    void skipAngled() {
        if (m_at + 1 < m_end && m_at[1] == m_at[0]) {
            m_at += 2;
            return;
        }
        while (m_at < m_end && *m_at++ != '>') {
        }
    }

    std::string_view word() {
        const uchar* start = m_at;
        while (m_at < m_end && !isDelimiter(*m_at))
            ++m_at;
        return {reinterpret_cast<const char*>(start), size_t(m_at - start)};
    }

    static std::optional<Decimal> decimal(std::string_view text) {
        Decimal number;
        bool negative = false;
        size_t i = 0;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        bool digits = false;
        bool fraction = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '.' && !fraction) {
                fraction = true;
                continue;
            }
            if (c < '0' || c > '9' || number.scale >= largestScale ||
                number.mantissa > std::numeric_limits<qint64>::max() / 100)
                return {};
            number.mantissa = number.mantissa * 10 + (c - '0');
            number.scale += fraction ? 1 : 0;
            digits = true;
        }
        if (!digits)
            return {};
        if (negative)
            number.mantissa = -number.mantissa;
        return number;
    }

    const uchar* m_at;
    const uchar* m_end;
};

struct Type1Entries {
    std::optional<std::array<Decimal, 6>> box;
    std::optional<std::array<Decimal, 6>> matrix;
};

// FreeType keeps the last value of an entry, and ignores font entries from /Private on.
std::optional<Type1Entries> readEntries(const Text& text) {
    Scanner scanner(text);
    Type1Entries entries;
    while (!scanner.atEnd()) {
        bool isName = false;
        const std::string_view token = scanner.next(isName);
        if (!isName) {
            // Synthetic fonts name the font they are based on through the font directory.
            if (token == "FontDirectory")
                return {};
            continue;
        }
        if (token == "FontBBox") {
            entries.box = scanner.numbers(4);
            if (!entries.box)
                return {};
        } else if (token == "FontMatrix") {
            entries.matrix = scanner.numbers(6);
            if (!entries.matrix)
                return {};
        } else if (token == "Private") {
            break;
        } else if (token.starts_with("Blend") || token == "WeightVector") {
            // A multiple-master font: its metrics depend on the instance.
            return {};
        }
    }
    return entries;
}

bool fitsShort(qint64 value) {
    return value >= std::numeric_limits<qint16>::min() &&
           value <= std::numeric_limits<qint16>::max();
}

} // namespace

bool isType1Start(const uchar* firstFourBytes) {
    return (firstFourBytes[0] == pfbMarker && firstFourBytes[1] == pfbTextSegment) ||
           (firstFourBytes[0] == '%' && firstFourBytes[1] == '!');
}

std::optional<FontLineMetrics> readType1Metrics(FontBytes& font) {
    const std::optional<Text> text = clearText(font);
    if (!text || !(startsWith(*text, "%!PS-AdobeFont") || startsWith(*text, "%!FontType")))
        return {};
    const std::optional<Type1Entries> entries = readEntries(*text);
    // Only the usual matrix, which gives FreeType's em of 1000 units, is taken.
    if (!entries || !entries->box || !entries->matrix || !isThousandth((*entries->matrix)[3]))
        return {};
    const std::optional<qint64> bottom = integral((*entries->box)[1]);
    const std::optional<qint64> top = integral((*entries->box)[3]);
    if (!bottom || !top || !fitsShort(*bottom) || !fitsShort(*top) || (*bottom == 0 && *top == 0))
        return {};
    return FontLineMetrics{FontLineMetrics::Scaling::FreeTypeGrid, type1UnitsPerEm, int(*top),
                           int(-*bottom)};
}
