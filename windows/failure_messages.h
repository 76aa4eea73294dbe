#pragma once

// The one place where a failure becomes the sentence the user reads: the file's, the amount's
// and the choice's. The layers below carry only the failure's kind, its file and its figure; the
// command that met it decides the wording.

#include "money/commands.h"
#include "windows/common_dialog.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class FailureMessages {
    Q_DECLARE_TR_FUNCTIONS(FailureMessages)

public:
    // Each result is plain text: names are data, never markup. `file` is the save state's name
    // as the user knows it.

    // Open refused `file`. `saveAfter` is what Save does with it, as the core tells it;
    // `shownBack` is where the amount shown went back, when that changed it.
    static QString forOpen(const purlex::CommandFailure &failure, const QString &file,
                           purlex::SaveAfterRefusal saveAfter =
                               purlex::SaveAfterRefusal::WritesNothing,
                           std::optional<purlex::AmountBack> shownBack = std::nullopt);
    // Save was refused, given the money text `text`.
    static QString forSave(const purlex::CommandFailure &failure, const QString &file,
                           const QString &text);
    // The name `file` was chosen or dropped, and stands for no one file. `chosenBefore` is the
    // file that stays chosen, and that Save goes to (empty when there is none).
    static QString forChoice(NotChosen failure, const QString &file,
                             const QString &chosenBefore);
    // The Open dialog could not be shown.
    static QString forDialog(const DialogFailed &failure);
};
