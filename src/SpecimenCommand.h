#pragma once

// Whether the arguments ask for the command line's work (a specimen sheet, the help, the version)
// rather than the windows: whether any of its options is among them. Qt's own options
// (-platform, -style...) are not, and go to the windows as before.
bool isCommandLineRun(int argc, char** argv);

// The command line's work, with no window, no display and no icon file:
//   glyphora --specimen FILE.pdf [--text TEXT] [--size N] [--bold] [--italic] [--families FILE]
// writes the specimen sheet of the installed families (or of the families the file names, one a
// line), and --help and --version print what they say. Returns the exit code: 0 when done, 1 when
// the sheet could not be written, 2 for a bad argument; errors are printed on standard error.
int runCommandLine(int argc, char** argv);
