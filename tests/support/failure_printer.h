/*
 * These PrintTo overloads sit in namespace purlex beside the types they print, so GoogleTest finds
 * them by argument-dependent lookup when an expectation on a Failure or AmountOutOfRange fails.
 * figureOf lets PrintTo probe a failure's figure for one type after another. The operator== lets a
 * test compare a command's CommandFailure variant directly with an expected Failure.
 */
#pragma once

// Failures as GoogleTest shows and compares them: kind, file and figure; and a command's failure
// compared with the file's failure it holds.

#include "money/commands.h"
#include "runtime/failure.h"

#include <iterator>
#include <ostream>
#include <string>
#include <variant>

namespace purlex {

namespace printing {

// The figure of the type asked for, where the failure has one of that type.
template <typename Figure>
const Figure *figureOf(const Failure &failure)
{
    // figure<Figure>() throws std::bad_variant_access when the failure holds a figure of another
    // type; turning that into null lets PrintTo try each type in turn.
    try {
        return &failure.figure<Figure>();
    } catch (const std::bad_variant_access &) {
        return nullptr;
    }
}

} // namespace printing

inline void PrintTo(const Failure &failure, std::ostream *out)
{
    using printing::figureOf;
    // Names indexed by the FailureKind value, so they must stay in the order of its enumerators.
    static const char *const kinds[] = {
        "NoFileName",       "NotFound",         "NotRegularFile",   "AccessDenied",
        "FolderDenied",     "Protected",        "ReadOnlyVolume",   "Replaced",
        "NotTheFileOpened", "CannotOpen",       "TooShort",         "ReadCameShort",
        "IoFailed",         "NotVerified",      "NotUndone",        "ChangedMeanwhile",
        "WrittenMeanwhile", "MovedMeanwhile"};
    // Fails to compile when the name count differs from the number of kinds up to MovedMeanwhile,
    // though it cannot catch two names listed in the wrong order.
    static_assert(std::size(kinds) == static_cast<std::size_t>(FailureKind::MovedMeanwhile) + 1);
    // Indexed by the held field of FailedUndo and SizeChange, so that enum's values must follow
    // this order.
    static const char *const held[] = {"old", "new", "neither", "unknown"};
    *out << kinds[static_cast<int>(failure.kind())] << " " << failure.file() << " ";
    // The first figure type that matches is printed, and "no figure" is printed when none of them
    // does.
    if (const auto *type = figureOf<FileType>(failure))
        *out << "type " << static_cast<int>(*type);
    else if (const auto *missing = figureOf<MissingRights>(failure))
        *out << "missing read " << missing->read << " write " << missing->write;
    else if (const auto *error = figureOf<SystemError>(failure))
        *out << "error " << error->code;
    else if (const auto *size = figureOf<FileSize>(failure))
        *out << "size " << size->bytes;
    else if (const auto *undo = figureOf<FailedUndo>(failure))
        *out << "cause " << (undo->cause ? undo->cause->code : 0) << " holds "
             << held[static_cast<int>(undo->held)];
    else if (const auto *change = figureOf<SizeChange>(failure))
        *out << "size " << change->before << " to " << change->after << " holds "
             << held[static_cast<int>(change->held)];
    else if (const auto *folder = figureOf<Folder>(failure))
        *out << "folder " << folder->path;
    else if (const auto *protection = figureOf<Protection>(failure))
        *out << "protection " << static_cast<int>(*protection);
    else if (const auto *moved = figureOf<Moved>(failure))
        *out << "moved, deleted " << moved->deleted << " replaced " << moved->replaced;
    else
        *out << "no figure";
}

inline void PrintTo(const AmountOutOfRange &failure, std::ostream *out)
{
    *out << "AmountOutOfRange " << failure.amount;
}

// A command's failure is the file's failure that it holds.
inline bool operator==(const CommandFailure &command, const Failure &file)
{
    // get_if gives null when the command holds another alternative, such as AmountOutOfRange, so
    // the comparison is then false.
    const auto *held = std::get_if<Failure>(&command);
    return held && *held == file;
}

} // namespace purlex
