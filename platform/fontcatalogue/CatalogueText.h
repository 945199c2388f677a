#pragma once

#include <QList>
#include <QString>

// How the catalogue reads the texts the user gives it: a part of a name to look for, and a
// sample whose characters a face must map.

// The text as names are compared: decomposed (NFD), without its combining marks, case-folded.
// "Écrit" and "ecrit" give the same.
QString withoutCaseAndAccents(const QString& text);

// A character of a sample, as the row's shaping draws it: one code point, or a letter with the
// combining marks that follow it. A face draws it when it maps every code point of `codePoints`,
// or of `composed`, the same character precomposed (NFC) where Unicode composes it otherwise
// (é for e + U+0301): HarfBuzz draws the precomposed character when the face has it.
struct SampleCharacter {
    QList<char32_t> codePoints;
    QList<char32_t> composed; // empty when it composes to codePoints themselves
    friend bool operator==(const SampleCharacter&, const SampleCharacter&) = default;
};

// The characters a sample asks a face to draw, each once, in the order they first come. White
// space, control characters and the code points no face draws as anything (Unicode's default
// ignorables: joiners, direction marks, variation selectors) ask nothing. A combining mark counts
// with the letter before it as one character; a mark with nothing before it (at the start, or
// after white space) is a character of its own. Surrogate pairs are read as the code point they
// stand for; a lone surrogate as U+FFFD, which a face must then map.
QList<SampleCharacter> sampleCharacters(const QString& sample);
