#include "windows/failure_messages.h"

#include "money/money_field.h"
#include "money/money_value.h"
#include "runtime/failure.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using purlex::FailureNumber;

namespace {

// Every sentence takes its arguments in one pass, so that a "%2" inside a file name or a typed
// text stays as it is.
QString number(long long figure) { return QString::number(figure); }

// A name or a typed text is set apart from the sentence around it, so that right-to-left marks
// inside it (U+202E) cannot reverse the sentence or disguise the name.
QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

QString systemCause(long long error)
{
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(error)));
}

} // namespace

QString FailureMessages::forFailure(Command command, const purlex::RuntimeFailure &failure,
                                    const QString &file, const QString &text)
{
    const bool open = command == Command::Open;
    const QString name = isolated(QDir::toNativeSeparators(file));
    const long long figure = failure.detail();

    switch (failure.number()) {
    case FailureNumber::NoFileName:
        return tr("No save state has been opened yet. Open one first, then save.");
    case FailureNumber::FileNotFound:
        return open ? tr("The save state %1 could not be opened because it does not exist.").arg(name)
                    : tr("Nothing was saved: the save state %1 does not exist.").arg(name);
    case FailureNumber::NotRegularFile: {
        const QString kind = S_ISDIR(figure)    ? tr("it is a folder")
                             : S_ISFIFO(figure) ? tr("it is a FIFO")
                             : S_ISCHR(figure) || S_ISBLK(figure) ? tr("it is a device")
                             : S_ISSOCK(figure) ? tr("it is a socket")
                                                : tr("it is of another kind");
        return open ? tr("%1 was not opened because it is not a regular file: %2.").arg(name, kind)
                    : tr("Nothing was saved: %1 is not a regular file: %2.").arg(name, kind);
    }
    case FailureNumber::PermissionDenied:
        if (!open && figure == EROFS)
            return tr("Nothing was saved: %1 is on a read-only file system.").arg(name);
        return open ? tr("You do not have permission to read the save state %1.").arg(name)
                    : tr("Nothing was saved: you do not have permission to write to %1.").arg(name);
    case FailureNumber::FileChanged:
        return open ? tr("The save state %1 was replaced by another file while it was being "
                         "opened. Nothing was read.")
                          .arg(name)
                    : tr("Nothing was saved: the save state %1 was replaced by another file while "
                         "it was being opened.")
                          .arg(name);
    case FailureNumber::AmbiguousName:
        return tr("%1 was not opened: more than one file in its folder is shown with this name, "
                  "so it is not clear which one was chosen. Rename one of them and open it again.")
            .arg(name);
    case FailureNumber::FileTooShort:
        return open ? tr("The file %1 is too short to hold the money field: it has %2 bytes, and "
                         "the field ends at byte %3.")
                          .arg(name, number(figure),
                               number(purlex::MoneyFieldPosition + purlex::MoneyReadWidth - 1))
                    : tr("Nothing was saved: the file %1 is too short to hold the money field: it "
                         "has %2 bytes, and the field ends at byte %3.")
                          .arg(name, number(figure),
                               number(purlex::MoneyFieldPosition + purlex::MoneyWriteWidth - 1));
    case FailureNumber::Overflow:
    case FailureNumber::OutOfMoneyRange:
        return open ? tr("The save state %1 holds the amount %2, which lies outside %3 to %4. The "
                         "amount shown was not changed.")
                          .arg(name, number(figure), number(purlex::MoneyMin),
                               number(purlex::MoneyMax))
                    : tr("Nothing was saved: the amount \"%1\" lies outside %2 to %3.")
                          .arg(isolated(text), number(purlex::MoneyMin), number(purlex::MoneyMax));
    case FailureNumber::CannotOpen:
        return open ? tr("The save state %1 could not be opened: %2.").arg(name, systemCause(figure))
                    : tr("Nothing was saved: %1 could not be opened: %2.").arg(name, systemCause(figure));
    case FailureNumber::IoError:
        return open ? tr("The save state %1 could not be read: %2.").arg(name, systemCause(figure))
                    : tr("Nothing was saved to %1: %2. The file was left as it was.")
                          .arg(name, systemCause(figure));
    case FailureNumber::WriteNotVerified:
        return tr("Nothing was saved to %1: the bytes read back after writing were not the ones "
                  "written. The file was left as it was.")
            .arg(name);
    case FailureNumber::WriteNotUndone: {
        const QString cause = figure ? systemCause(figure)
                                     : tr("the bytes read back were not the ones written");
        return tr("Saving to %1 failed (%2), and the amount it held before could not be put "
                  "back. The file may now hold the new amount, or part of it: check it before "
                  "you use it.")
            .arg(name, cause);
    }
    default:
        return open ? tr("The save state %1 could not be read (run-time failure %2).")
                          .arg(name, number(failure.code()))
                    : tr("Nothing was saved to %1 (run-time failure %2).")
                          .arg(name, number(failure.code()));
    }
}
