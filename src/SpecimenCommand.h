#pragma once

// Whether the arguments ask for the command line's work (a specimen sheet, the help, the version,
// or the error an argument it does not know gets) rather than the windows: whether there is any
// besides Qt's own options (-platform, -style, -session...), which go to the windows as before.
bool isCommandLineRun(int argc, char** argv);

// The command line's work, with no window, no display and no icon file:
//   glyphora --specimen FILE.pdf [--text TEXT] [--size N | --waterfall SIZES] [--features LIST]
//            [--axes LIST] [--bold] [--italic] [--families FILE] [FILTERS]
// writes the specimen sheet of the installed families (or of the families the file names, one a
// line) into FILE.pdf, or onto standard output for "-" unless it is a terminal;
//   glyphora --list [--bold] [--italic] [--families FILE] [FILTERS]
// prints those families one a line, in the list's order;
//   glyphora --info FAMILY [--bold] [--italic]
// prints the details of the face the list draws the family with in that style (FaceDetails), one
// "Clé : valeur" a line; the filters
//   [--covers TEXT] [--lang CODES] [--mono] [--name PART]
// keep only the families that pass them all (FamilyFilter, asked of the font catalogue with the
// style of --bold and --italic); --help and --version print what they say. Returns the exit
// code: 0 when done, 1 when the sheet could not be written, 2 for a bad argument (a family not
// installed, an empty filter, a language fontconfig does not know, a size out of range, a bad
// OpenType tag, a value that is no number, both --size and --waterfall); errors are printed on
// standard error.
int runCommandLine(int argc, char** argv);
