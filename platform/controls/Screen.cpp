/*
 * Holds the program-wide screen object, which starts null.
 */
#include "Screen.h"

TScreen* Screen = nullptr;
