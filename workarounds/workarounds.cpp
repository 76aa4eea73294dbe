#include "workarounds/workarounds.h"

#include "workarounds/accessible_line_edits.h"
#include "workarounds/accessible_menu_items.h"
#include "workarounds/settings_out_of_reach.h"
#include "workarounds/text_range_questions.h"

#include <QLibraryInfo>

namespace {

struct Fault {
    Workaround answer;
    const char *name;
    // The first Qt seen without the fault; none while every Qt tried has it.
    QVersionNumber mendedIn;
};

// Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13) were tried; each row's test, run without the
// workaround, shows its fault on the Qt versions the row gives it.
const Fault Faults[] = {
    {Workaround::AccessibleLineEdits, "accessible_line_edits", {}},
    {Workaround::AccessibleMenuItems, "accessible_menu_items", {}},
    {Workaround::ExactPaths, "exact_paths", {}},
    {Workaround::LongMessageBoxes, "long_message_boxes", {}},
    {Workaround::MaximizedMessageBoxes, "maximized_message_boxes", {}},
    {Workaround::MenuBarKeyboard, "menu_bar_keyboard", {}},
    {Workaround::NameOnlyFileIcons, "name_only_file_icons", {}},
    {Workaround::PlainTextDialogBoxes, "plain_text_dialog_boxes", {}},
    {Workaround::SelectionAfterFocus, "selection_after_focus", {}},
    {Workaround::SettingsOutOfReach, "settings_out_of_reach", {}},
    {Workaround::TextRangeQuestions, "text_range_questions", {}},
};

// Faults of Qt's own file dialog and of its AT-SPI bridge, neither of which Windows uses: there
// Purlex shows the system's dialog, and screen readers ask through UI Automation.
constexpr Workarounds NotOnWindows = Workaround::NameOnlyFileIcons |
                                     Workaround::PlainTextDialogBoxes |
                                     Workaround::SettingsOutOfReach |
                                     Workaround::TextRangeQuestions;

Workarounds installedWorkarounds;

} // namespace

Workarounds neededOn(const QVersionNumber &qt)
{
    Workarounds needed;
    for (const Fault &fault : Faults)
        if (fault.mendedIn.isNull() || qt < fault.mendedIn)
            needed |= fault.answer;
#ifdef Q_OS_WIN
    needed &= ~NotOnWindows;
#endif
    return needed;
}

Workarounds neededWorkarounds() { return neededOn(QLibraryInfo::version()); }

void installWorkarounds(Workarounds chosen)
{
    installedWorkarounds = chosen;
    // Before the controls they serve, which may be announced as soon as they are made.
    if (chosen & Workaround::AccessibleLineEdits)
        installAccessibleLineEdits();
    if (chosen & Workaround::AccessibleMenuItems)
        installAccessibleMenuItems();
#ifndef Q_OS_WIN
    if (chosen & Workaround::SettingsOutOfReach)
        keepSettingsOutOfReach();
    if (chosen & Workaround::TextRangeQuestions)
        answerTextRangeQuestions();
#endif
}

bool installed(Workaround workaround) { return installedWorkarounds.testFlag(workaround); }

QString nameOf(Workaround workaround)
{
    for (const Fault &fault : Faults)
        if (fault.answer == workaround)
            return QLatin1String(fault.name);
    return {};
}

std::optional<Workaround> workaroundNamed(const QString &name)
{
    for (const Fault &fault : Faults)
        if (name == QLatin1String(fault.name))
            return fault.answer;
    return std::nullopt;
}
