#pragma once

// The one place where a failure becomes the sentence the user reads. The core carries only the
// failure's kind, its file and its figure; the command that met it decides the wording.

#include "money/commands.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>

enum class Command { Open, Save };

// Where a refused Open put the amount shown back: the amount last read, or the 0 the program
// starts with where none has been read yet.
struct AmountBack {
    std::int32_t amount;
    bool lastRead;
};

class FailureMessages {
    Q_DECLARE_TR_FUNCTIONS(FailureMessages)

public:
    // `file` is the save state's name as the user knows it; `text` is the money text that Save
    // was given; `chosenBefore` is the file that stays chosen, and that Save goes to, when Open
    // chose none (empty when there is none); `saveAfter` is what Save does with the file that
    // Open refused, as the core tells it; `shownBack` is where a refused Open put the amount
    // shown back, when that changed it. The result is plain text: names are data, never markup.
    static QString forFailure(Command command, const purlex::Failure &failure,
                              const QString &file, const QString &text = {},
                              const QString &chosenBefore = {},
                              purlex::SaveAfterRefusal saveAfter =
                                  purlex::SaveAfterRefusal::WritesNothing,
                              std::optional<AmountBack> shownBack = std::nullopt);
};
