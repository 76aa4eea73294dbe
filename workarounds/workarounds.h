#pragma once

// The one place that installs the program's answers to faults of Qt, each only where the Qt it
// runs on has that fault. Each answer is a file of its own beside this one, whose first lines
// say what it answers and which test shows the fault once it is left out; the places it serves
// ask installed() and do without it otherwise.

#include <QFlags>
#include <QString>
#include <QVersionNumber>

#include <optional>

enum class Workaround : unsigned {
    AccessibleLineEdits = 1u << 0,
    AccessibleMenuItems = 1u << 1,
    ExactPaths = 1u << 2,
    LongMessageBoxes = 1u << 3,
    MaximizedMessageBoxes = 1u << 4,
    MenuBarKeyboard = 1u << 5,
    NameOnlyFileIcons = 1u << 6,
    PlainTextDialogBoxes = 1u << 7,
    SelectionAfterFocus = 1u << 8,
    SettingsOutOfReach = 1u << 9,
    TextRangeQuestions = 1u << 10,
};
Q_DECLARE_FLAGS(Workarounds, Workaround)
Q_DECLARE_OPERATORS_FOR_FLAGS(Workarounds)

// Those that the given Qt needs: the ones whose fault it has.
Workarounds neededOn(const QVersionNumber &qt);
// Those that the Qt the program runs on needs.
Workarounds neededWorkarounds();

// Installs the given workarounds for the rest of the run, once, before the first window.
void installWorkarounds(Workarounds chosen = neededWorkarounds());
// Whether the program installed it.
bool installed(Workaround workaround);

// Its name, as its files are named: "accessible_line_edits".
QString nameOf(Workaround workaround);
std::optional<Workaround> workaroundNamed(const QString &name);
