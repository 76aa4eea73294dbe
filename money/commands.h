#pragma once

// Open and Save, the program's two commands on a save state, as the window runs them and the
// tests call them. Each opens the file, reads or writes the money field and closes the file
// before it returns; neither shows anything. Each gives what it found, or the failure that
// stopped it, for the window to show.

#include "money/money_amount.h"
#include "runtime/failure.h"
#include "runtime/file_access.h"
#include "runtime/file_system.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <variant>

namespace purlex {

// The amount's own failure: a number outside the money range, read from a save state or asked
// for by a text.
struct AmountOutOfRange {
    double amount = 0; // whatever its size: a number typed may lie outside any integer
    friend bool operator==(AmountOutOfRange, AmountOutOfRange) = default;
};

// What stops Open or Save: the file's failure, or the amount's.
using CommandFailure = std::variant<Failure, AmountOutOfRange>;

// What Save, which goes to the file last chosen, does with a file that Open refused.
enum class SaveAfterRefusal {
    WritesNothing, // it cannot: the file is missing, no regular file, too short, out of reach
    Writes,        // the file is there, a regular file long enough for the field
    Tries,         // Open could not see all of that: Save tries the file now at the name
};

// What Save does after Open refused the file at `path` with this failure: by its kind, and,
// where that says Save would go into the file, by whether the user may change the file now at
// its name.
SaveAfterRefusal saveStillWritesAfter(const CommandFailure &openFailure,
                                      const std::filesystem::path &path,
                                      FileSystem &system = systemFileSystem());

// Open's reading of the save state at `path`: the value its money field holds, in range or not.
// `found`, where given, says what the name led to, read or refused.
Result<std::int32_t> readMoney(const std::filesystem::path &path,
                               FileSystem &system = systemFileSystem(), FoundFile *found = nullptr);

// What Open did, for the window to show and to say.
struct Opened {
    std::optional<CommandFailure> failure; // none: the amount read is shown
    // Where the amount shown went back to, when a refusal changed it.
    std::optional<AmountBack> shownBack;
    // What Save, which goes to the file last chosen, does with the file that Open refused.
    SaveAfterRefusal saveAfter = SaveAfterRefusal::WritesNothing;
    // What the name led to, read or refused: the file that Save goes into, and no other.
    FoundFile found;
};

// Open: reads the money field of the save state at `path` into `amount`, by Open's rules. An
// amount outside the money range is read, but not shown: AmountOutOfRange, with that value.
Opened openMoney(const std::filesystem::path &path, MoneyAmount &amount,
                 FileSystem &system = systemFileSystem());

// Save: writes the amount that `text` asks for, as the money rules read it (its leading number,
// rounded), into the money field of the save state at `path`, as long as the name leads to the
// file that Open found there, `found`: another file put at the name since is refused unopened,
// as NotTheFileOpened. `text` is the text as the rules read it (MoneyAmount::plainText). An
// amount outside the money range is refused before the file is opened.
std::optional<CommandFailure> saveMoney(const std::filesystem::path &path, std::string_view text,
                                        FileSystem &system = systemFileSystem(),
                                        const FoundFile &found = {});

} // namespace purlex
