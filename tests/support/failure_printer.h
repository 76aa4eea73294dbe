#pragma once

// Failures as GoogleTest shows them when a comparison fails: kind, file and figure.

#include "runtime/failure.h"

#include <iterator>
#include <ostream>
#include <string>

namespace purlex {

inline void PrintTo(const Failure &failure, std::ostream *out)
{
    static const char *const kinds[] = {
        "NoFileName",       "NotFound",         "NotRegularFile",   "AccessDenied",
        "FolderDenied",     "Protected",        "ReadOnlyVolume",   "Replaced",
        "CannotOpen",       "TooShort",         "IoFailed",         "NotVerified",
        "NotUndone",        "ChangedMeanwhile", "WrittenMeanwhile", "MovedMeanwhile",
        "AmbiguousName",    "AmountOutOfRange", "ShortcutToNoFile", "ShortcutCircle"};
    static_assert(std::size(kinds) == static_cast<std::size_t>(FailureKind::ShortcutCircle) + 1);
    static const char *const held[] = {"old", "new", "neither", "unknown"};
    *out << kinds[static_cast<int>(failure.kind())] << " " << failure.file() << " ";
    std::visit(
        [&](const auto &figure) {
            using Figure = std::decay_t<decltype(figure)>;
            if constexpr (std::is_same_v<Figure, FileType>)
                *out << "type " << static_cast<int>(figure);
            else if constexpr (std::is_same_v<Figure, MissingRights>)
                *out << "missing read " << figure.read << " write " << figure.write;
            else if constexpr (std::is_same_v<Figure, SystemError>)
                *out << "error " << figure.code;
            else if constexpr (std::is_same_v<Figure, FileSize>)
                *out << "size " << figure.bytes;
            else if constexpr (std::is_same_v<Figure, FailedUndo>)
                *out << "cause " << (figure.cause ? figure.cause->code : 0) << " holds "
                     << held[static_cast<int>(figure.held)];
            else if constexpr (std::is_same_v<Figure, SizeChange>)
                *out << "size " << figure.before << " to " << figure.after << " holds "
                     << held[static_cast<int>(figure.held)];
            else if constexpr (std::is_same_v<Figure, Amount>)
                *out << "amount " << figure.value;
            else if constexpr (std::is_same_v<Figure, Folder>)
                *out << "folder " << figure.path;
            else if constexpr (std::is_same_v<Figure, Protection>)
                *out << "protection " << static_cast<int>(figure);
            else if constexpr (std::is_same_v<Figure, Moved>)
                *out << "moved, deleted " << figure.deleted << " replaced " << figure.replaced;
            else
                *out << "no figure";
        },
        failure.figureVariant());
}

} // namespace purlex
