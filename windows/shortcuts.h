#pragma once

// A Windows shortcut (a .lnk file) stands for the file it leads to, wherever Windows shows it.
// Every one is followed here, the same way: one chosen in the system's file dialog, which is
// told to hand it over as itself rather than follow it on its own (searching the disks for a
// target gone and writing the shortcut anew), and one dropped. Opening the 720 bytes of the
// shortcut instead would read, and Save could write, a file the user never meant. Other systems
// have no such files (shortcuts_posix.cpp).

#include "runtime/failure.h"
#include "windows/common_dialog.h"

#include <filesystem>

// How many shortcuts in turn are followed. The shell copies a shortcut rather than make a
// shortcut to one, so a few in turn are already rare; more are a circle, or a trap.
constexpr int MostShortcutsInTurn = 8;

// The file that `path` leads to: `path` itself unless it is a shortcut; a shortcut's target,
// followed through further shortcuts. A shortcut that leads to no file (a place of the shell's,
// a folder), to one that is not there, or only to shortcuts in a circle or more than a few
// deep, is not chosen.
purlex::Result<std::filesystem::path, NotChosen> followShortcuts(const std::filesystem::path &path);
