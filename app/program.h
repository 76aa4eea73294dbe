#pragma once

// The program's start, which its own main (main.cpp) runs with the workarounds that the Qt it
// runs on needs, and the tests' builds of it with one of them left out.

#include "workarounds/workarounds.h"

// Shows the main window, with the real file dialog and message box, and runs until the program
// ends; returns its exit status.
int runPurlex(int argc, char *argv[], Workarounds workarounds);
