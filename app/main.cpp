// Starts Purlex, with the workarounds that the Qt it runs on needs.

#include "app/program.h"

int main(int argc, char *argv[]) { return runPurlex(argc, argv, neededWorkarounds()); }
