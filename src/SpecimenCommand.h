#pragma once

#include <QStringList>

// Whether the arguments ask for the command line's work (a specimen sheet, the help, the version,
// or the error an option it does not know gets) rather than the windows: whether any of them,
// besides Qt's own options (-platform, -style, -session...), is an option. Files and folders of
// fonts alone go to the windows, as Qt's options do.
bool isCommandLineRun(int argc, char** argv);

// The font files and folders that the windows are to open, as named: the arguments besides Qt's
// own options (those after "--" too, which may start with a dash). Empty for the command line's
// work.
QStringList fontPathsToOpen(int argc, char** argv);

// The command line's work, with no window, no display and no icon file:
//   glyphora --specimen FILE.pdf [--text TEXT] [--size N | --waterfall SIZES] [--features LIST]
//            [--axes LIST] [--bold] [--italic] [--families FILE] [FILTERS] [FONTS...]
// writes the specimen sheet of the installed families (or of the families the file names, one a
// line) into FILE.pdf, or onto standard output for "-" unless it is a terminal;
//   glyphora --list [--bold] [--italic] [--families FILE] [FILTERS] [FONTS...]
// prints those families one a line, in the list's order;
//   glyphora --info FAMILY [--bold] [--italic] [FONTS...]
// prints the details of the face the list draws the family with in that style (FaceDetails), one
// "Clé : valeur" a line; the filters
//   [--covers TEXT] [--lang CODES] [--mono] [--name PART]
// keep only the families that pass them all (FamilyFilter, asked of the font catalogue with the
// style of --bold and --italic); --help and --version print what they say. FONTS, font files and
// folders (read with their subfolders), take the place of the installed fonts (OpenedFonts.h):
// their families are listed, drawn and detailed instead, and --families does not go with them; a
// folder's font file that fails is named on standard error and passed over. Returns the exit
// code: 0 when done, 1 when the sheet could not be written, 2 for a bad argument (a family not
// installed, an empty filter, a language fontconfig does not know, a size out of range, a bad
// OpenType tag, a value that is no number, both --size and --waterfall, a font file or folder
// named that gives no face, no face at all); errors are printed on standard error, and nothing is
// written after a bad argument.
int runCommandLine(int argc, char** argv);
