#pragma once

class TApplication;

// The start-up sequence up to the event loop: the splash window, the application's title and
// icon, the three windows in their order, and the splash window's end. Throws on a fatal error.
void startGlyphora(TApplication& application);
