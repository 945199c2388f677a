#pragma once

#include <QtGlobal>

class TFormprincipal;

// How the list's rows are painted: by the program, or the plain way, with a QFont as Qt builds it
// by default (font merging on) and no font kept between rows.
enum class RowPainting { Program, Naive };

struct PaintFigures {
    qint64 firstScreenNanoseconds = 0;
    int firstScreenRows = 0;
    // Down through every row a page at a time: only rows not painted before count.
    qint64 scrollNanoseconds = 0;
    int scrolledRows = 0;
    // Back up over the last pages, whose rows were painted moments before.
    qint64 scrollBackNanoseconds = 0;
    int scrolledBackRows = 0;
};

// Shows the main window with a sample text and times the list's painting: the first screen of
// rows, then scrolling down through every row a page at a time, then a few pages back up.
PaintFigures measurePainting(TFormprincipal& window, RowPainting painting);
