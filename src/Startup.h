#pragma once

class TApplication;

// The start-up sequence up to the event loop: the splash window, the application's title and
// icon, the three windows in their order, and the splash window's end. Throws on a fatal error.
void startGlyphora(TApplication& application);

// The whole program: the command line's work when it is asked for (SpecimenCommand.h);
// otherwise the window system chosen, the interface fonts, the start-up sequence, the font files
// and folders named opened in the main window, the event loop and the way out. Returns the exit
// code: for the windows, 0 after a normal end, 1 after a fatal start-up error.
int runGlyphora(int argc, char** argv);
