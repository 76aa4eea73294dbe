/*
 * Words each failure the main window reports as one translatable sentence, or a few. forOpen and
 * forSave hand a CommandFailure variant to OnOpen or OnSave. These send a purlex::Failure by its
 * kind to the open or save wording, and word an out-of-range amount themselves. forOpen then adds
 * where the shown amount went back to and what Save does now. forChoice and forDialog word a
 * refused choice and a dialog that could not be shown, and every file name is quoted with native
 * separators before it goes into a sentence.
 */
#include "windows/failure_messages.h"

#include "money/commands.h"
#include "money/money_field.h"
#include "money/money_value.h"
#include "runtime/failure.h"
#include "windows/money_text.h"
#include "windows/shortcuts.h"
#include "workarounds/exact_paths.h"

#include <QDir>

using purlex::BytesHeld;
using purlex::FailureKind;
using purlex::FileType;

namespace {

// Every sentence takes its arguments in one pass, so that a "%2" inside a file name or a typed
// text stays as it is.
QString number(long long figure) { return QString::number(figure); }

// A count of bytes with the noun in the number the count takes: "1 byte", "0 bytes".
QString bytes(long long count)
{
    // Any count but exactly one, negative counts included, takes the plural sentence.
    return count == 1 ? FailureMessages::tr("1 byte")
                      : FailureMessages::tr("%1 bytes").arg(number(count));
}

// Used for every system error cause in this file, whether on open, on save, in an undo or for the
// dialog.
QString systemCause(purlex::SystemError error)
{
    // Windows words its errors as sentences; the cause sits inside one.
    QString cause = QString::fromStdString(purlex::describeError(error));
    // A cause ending in a full stop loses it, so that a sentence such as "…: %2." closes on one
    // full stop, not two.
    if (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    return cause;
}

QString kindOf(FileType type)
{
    switch (type) {
    case FileType::Folder:
        return FailureMessages::tr("it is a folder");
    case FileType::Fifo:
        return FailureMessages::tr("it is a FIFO");
    case FileType::Device:
        return FailureMessages::tr("it is a device");
    case FileType::Socket:
        return FailureMessages::tr("it is a socket");
    case FileType::Regular: // never refused as another kind
    case FileType::Other:
        break;
    }
    // Regular and Other fall out of the switch to this wording, as would a value outside the
    // enumeration.
    return FailureMessages::tr("it is of another kind");
}

// What the money field holds, read again after a write went wrong.
QString heldNow(BytesHeld held)
{
    switch (held) {
    case BytesHeld::Old:
        return FailureMessages::tr("Read again, the money field still holds the amount it held "
                                   "before.");
    case BytesHeld::New:
        return FailureMessages::tr("Read again, the money field holds the new amount.");
    case BytesHeld::Neither:
        return FailureMessages::tr("Read again, the money field holds neither the amount it held "
                                   "before nor the new one: check the file before you use it.");
    case BytesHeld::Unknown:
        break;
    }
    // Unknown, or a value outside the enumeration, gets this cautious sentence, which still tells
    // the user to check the file.
    return FailureMessages::tr("What the money field holds now could not be read: check the file "
                               "before you use it.");
}

// A path as a message shows it, set apart from the sentence.
QString quotedName(const QString &shown)
{
    // On Windows "C:/saves/a.sav" shows as "C:\saves\a.sav"; the quoting sets the path apart from
    // the words around it.
    return MoneyText::quoted(QDir::toNativeSeparators(shown));
}

// The folder on the way to a file that the user may not enter.
QString closedFolder(const purlex::Failure &failure)
{
    // Called only for FolderDenied failures, whose figure is the Folder; its path is shown as a
    // quoted name.
    return quotedName(shownName(failure.figure<purlex::Folder>().path));
}

// A chosen name that stands for no one file that can be opened: more than one file shows as it,
// or it is a shortcut that leads to none. The file chosen before stays chosen.
QString notChosen(NotChosen failure, const QString &name)
{
    switch (failure) {
    case NotChosen::ShortcutToNoFile:
        return FailureMessages::tr("The shortcut %1 was not followed: it leads to no file.")
            .arg(name);
    case NotChosen::ShortcutToMissingFile:
        return FailureMessages::tr("The shortcut %1 was not followed: the file it leads to is not "
                                   "there.")
            .arg(name);
    case NotChosen::ShortcutCircle:
        // The limit named is MostShortcutsInTurn itself, so the message follows any change to it.
        return FailureMessages::tr("The shortcut %1 was not followed: it leads only to other "
                                   "shortcuts, in a circle or more than %2 in turn.")
            .arg(name, number(MostShortcutsInTurn));
    case NotChosen::AmbiguousName:
        break;
    }
    // AmbiguousName, and any value outside the enumeration, take this sentence, which tells the
    // user how to make the name unique.
    return FailureMessages::tr("%1 was not opened: more than one file in its folder is shown "
                               "with this name, so it is not clear which one was chosen. "
                               "Rename one of them and open it again.")
        .arg(name);
}

QString fileFailureOnOpen(const purlex::Failure &failure, const QString &name)
{
    // A kind that no case returns for falls through to the general "could not be read" sentence at
    // the end.
    switch (failure.kind()) {
    case FailureKind::NotFound:
        return FailureMessages::tr("The save state %1 could not be opened because it does not "
                                   "exist.")
            .arg(name);
    case FailureKind::NotRegularFile:
        // The FileType figure names the kind, through kindOf, after the colon.
        return FailureMessages::tr("%1 was not opened because it is not a regular file: %2.")
            .arg(name, kindOf(failure.figure<FileType>()));
    // Both kinds share the read-permission sentence.
    case FailureKind::AccessDenied:
    case FailureKind::ReadOnlyVolume:
        return FailureMessages::tr("You do not have permission to read the save state %1.")
            .arg(name);
    case FailureKind::FolderDenied:
        return FailureMessages::tr("The save state %1 could not be opened because you do not have "
                                   "permission to enter the folder %2 on its path.")
            .arg(name, closedFolder(failure));
    case FailureKind::Replaced:
        return FailureMessages::tr("The save state %1 was replaced by another file while it was "
                                   "being opened. Nothing was read.")
            .arg(name);
    case FailureKind::TooShort:
        // The bytes needed are the field's offset plus the width Open reads; Save's message uses
        // the width it writes instead.
        return FailureMessages::tr("The file %1 is too short to hold the money field: it has %2, "
                                   "and reading the amount needs %3.")
            .arg(name, bytes(failure.figure<purlex::FileSize>().bytes),
                 number(purlex::MoneyFieldOffset + purlex::MoneyReadWidth));
    case FailureKind::CannotOpen:
        return FailureMessages::tr("The save state %1 could not be opened: %2.")
            .arg(name, systemCause(failure.figure<purlex::SystemError>()));
    case FailureKind::IoFailed:
        return FailureMessages::tr("The save state %1 could not be read: %2.")
            .arg(name, systemCause(failure.figure<purlex::SystemError>()));
    case FailureKind::ReadCameShort:
        return FailureMessages::tr("The save state %1 could not be read: the read came back "
                                   "short, with no error, though the file has %2.")
            .arg(name, bytes(failure.figure<purlex::FileSize>().bytes));
    // What Open never meets: it always has a name, takes whatever file is at it, and it
    // writes nothing.
    case FailureKind::NoFileName:
    case FailureKind::NotTheFileOpened:
    case FailureKind::Protected:
    case FailureKind::NotVerified:
    case FailureKind::NotUndone:
    case FailureKind::ChangedMeanwhile:
    case FailureKind::WrittenMeanwhile:
    case FailureKind::MovedMeanwhile:
        break;
    }
    // The kinds Open never meets, listed above, end here rather than with a cause that does not
    // apply.
    return FailureMessages::tr("The save state %1 could not be read.").arg(name);
}

QString fileFailureOnSave(const purlex::Failure &failure, const QString &name)
{
    // Each kind has its own sentence; a value no case returns for reaches the renamed-or-moved
    // sentence after the switch.
    switch (failure.kind()) {
    case FailureKind::NoFileName:
        // The only sentence without the file's name, as there is none yet.
        return FailureMessages::tr("No save state has been opened yet. Open one first, then save.");
    case FailureKind::NotFound:
        return FailureMessages::tr("Nothing was saved: the save state %1 does not exist.").arg(name);
    case FailureKind::NotRegularFile:
        return FailureMessages::tr("Nothing was saved: %1 is not a regular file: %2.")
            .arg(name, kindOf(failure.figure<FileType>()));
    case FailureKind::AccessDenied: {
        const auto missing = failure.figure<purlex::MissingRights>();
        // The missing rights choose the wording: both, read alone, or otherwise write; a figure
        // with neither flag set also gets the write sentence.
        if (missing.read && missing.write)
            return FailureMessages::tr("Nothing was saved: you do not have permission to read or "
                                       "write %1.")
                .arg(name);
        if (missing.read)
            return FailureMessages::tr("Nothing was saved: you do not have permission to read %1, "
                                       "and Save reads what it wrote to check it.")
                .arg(name);
        return FailureMessages::tr("Nothing was saved: you do not have permission to write to %1.")
            .arg(name);
    }
    // The folder is %2 and the file %1, though the folder is read first; arg fills them by number,
    // whatever their order in a translation.
    case FailureKind::FolderDenied:
        return FailureMessages::tr("Nothing was saved: you do not have permission to enter the "
                                   "folder %2 on the path of %1.")
            .arg(name, closedFolder(failure));
    case FailureKind::Protected:
        // AppendOnly and ReadOnly return here; Immutable, None and any other value fall to the
        // immutable sentence below.
        switch (failure.figure<purlex::Protection>()) {
        case purlex::Protection::AppendOnly:
            return FailureMessages::tr("Nothing was saved: %1 is marked append-only, which "
                                       "protects what it holds against changes, whatever the "
                                       "permissions.")
                .arg(name);
        case purlex::Protection::ReadOnly:
            return FailureMessages::tr("Nothing was saved: %1 is marked read-only, which keeps "
                                       "every program from changing it, whatever the "
                                       "permissions. To save into it, clear Read-only in the "
                                       "file's Properties.")
                .arg(name);
        case purlex::Protection::Immutable:
        case purlex::Protection::None: // not marked: never a failure
            break;
        }
        return FailureMessages::tr("Nothing was saved: %1 is marked immutable, which protects it "
                                   "against any change, whatever the permissions.")
            .arg(name);
    case FailureKind::ReadOnlyVolume:
        return FailureMessages::tr("Nothing was saved: %1 is on a read-only file system.").arg(name);
    case FailureKind::Replaced:
        return FailureMessages::tr("Nothing was saved: the save state %1 was replaced by another "
                                   "file while it was being opened.")
            .arg(name);
    // Unlike Replaced, which is met while the file is opened for the save, this kind means the
    // file at the name is no longer the one that was opened.
    case FailureKind::NotTheFileOpened:
        return FailureMessages::tr("Nothing was saved: the file at %1 was replaced since it was "
                                   "opened. Open it again to see the amount it holds.")
            .arg(name);
    case FailureKind::TooShort:
        return FailureMessages::tr("Nothing was saved: the file %1 is too short to hold the money "
                                   "field: it has %2, and writing the amount needs %3.")
            .arg(name, bytes(failure.figure<purlex::FileSize>().bytes),
                 number(purlex::MoneyFieldOffset + purlex::MoneyWriteWidth));
    case FailureKind::CannotOpen:
        return FailureMessages::tr("Nothing was saved: %1 could not be opened: %2.")
            .arg(name, systemCause(failure.figure<purlex::SystemError>()));
    case FailureKind::IoFailed:
        // IoFailed, ReadCameShort and NotVerified end by saying the file was left as it was;
        // NotUndone and ChangedMeanwhile instead add heldNow's reading of what the field holds.
        return FailureMessages::tr("Nothing was saved to %1: %2. The file was left as it was.")
            .arg(name, systemCause(failure.figure<purlex::SystemError>()));
    case FailureKind::ReadCameShort:
        return FailureMessages::tr("Nothing was saved to %1: a read came back short, with no "
                                   "error, though the file has %2. The file was left as it was.")
            .arg(name, bytes(failure.figure<purlex::FileSize>().bytes));
    case FailureKind::NotVerified:
        return FailureMessages::tr("Nothing was saved to %1: the bytes read back after writing "
                                   "were not the ones written. The file was left as it was.")
            .arg(name);
    case FailureKind::NotUndone: {
        const auto undo = failure.figure<purlex::FailedUndo>();
        // With no system error recorded, the cause given is that the bytes read back did not
        // match.
        const QString cause =
            undo.cause ? systemCause(*undo.cause)
                       : FailureMessages::tr("the bytes read back were not the ones written");
        // The cause sits in parentheses as %2, and %3, from heldNow, adds what the field holds
        // after both failures.
        return FailureMessages::tr("Saving to %1 failed (%2), and putting back the amount it held "
                                   "before failed too. %3")
            .arg(name, cause, heldNow(undo.held));
    }
    case FailureKind::ChangedMeanwhile: {
        const auto change = failure.figure<purlex::SizeChange>();
        // Only the size after takes the noun: before 100 and after 120 read "from 100 to 120
        // bytes", and after 1 reads "to 1 byte".
        return FailureMessages::tr("Another program changed %1 while it was being saved: its size "
                                   "went from %2 to %3. %4")
            .arg(name, number(change.before), bytes(change.after), heldNow(change.held));
    }
    case FailureKind::WrittenMeanwhile:
        return FailureMessages::tr("The amount was not saved: another program wrote into the money "
                                   "field of %1 while it was being saved, and what it wrote was "
                                   "left in place. Open the file again to see the amount it holds "
                                   "now.")
            .arg(name);
    case FailureKind::MovedMeanwhile: {
        // Replaced and deleted, then replaced, then deleted are checked in that order; with
        // neither flag set, break leaves the outer switch for the renamed-or-moved sentence.
        const auto moved = failure.figure<purlex::Moved>();
        if (moved.replaced && moved.deleted)
            return FailureMessages::tr("Another program replaced %1 with another file while it was "
                                       "being saved. The amount was written into the file that "
                                       "was open, which is gone now; the file now at that name "
                                       "was not changed.")
                .arg(name);
        if (moved.replaced)
            return FailureMessages::tr("Another program replaced %1 with another file while it was "
                                       "being saved. The amount was written into the file that "
                                       "was open, which is no longer at that name; the file now "
                                       "at that name was not changed.")
                .arg(name);
        // Deleted only: the file written is gone, and no other file took its name.
        if (moved.deleted)
            return FailureMessages::tr("Another program deleted %1 while it was being saved. The "
                                       "amount was written into the file that was open, which is "
                                       "gone now.")
                .arg(name);
        break;
    }
    }
    // Moved, neither deleted nor replaced.
    return FailureMessages::tr("Another program renamed or moved %1 while it was being saved. "
                               "The amount was written into the file that was open, which is no "
                               "longer at that name.")
        .arg(name);
}

QString wentBack(purlex::AmountBack back)
{
    using Source = purlex::AmountBack::Source;
    // The amount is formatted once and shared by all four sentences.
    const QString amount = number(back.amount);
    switch (back.source) {
    case Source::LastRead:
        return FailureMessages::tr("The amount shown went back to %1, the amount last read.")
            .arg(amount);
    // The range in %2 and %3 comes from MoneyMin and MoneyMax, so the sentence follows any change
    // to them.
    case Source::LastInRange:
        return FailureMessages::tr("The amount shown went back to %1, the last amount read that "
                                   "lies within %2 to %3.")
            .arg(amount, number(purlex::MoneyMin), number(purlex::MoneyMax));
    case Source::NoneInRange:
        return FailureMessages::tr("The amount shown went back to %1, as no amount within %2 to "
                                   "%3 has been read yet.")
            .arg(amount, number(purlex::MoneyMin), number(purlex::MoneyMax));
    case Source::NoneRead:
        break;
    }
    // NoneRead, or a source outside the enumeration, gets this sentence.
    return FailureMessages::tr("The amount shown went back to %1, as no amount has been read yet.")
        .arg(amount);
}

// Visitor for an Open failure: a file failure goes to the open wording, and an out-of-range amount
// is worded here. It holds name by reference, so it must not outlive the call that builds it.
struct OnOpen {
    const QString &name;
    QString operator()(const purlex::Failure &failure) const
    {
        return fileFailureOnOpen(failure, name);
    }
    QString operator()(const purlex::AmountOutOfRange &failure) const
    {
        // The amount is widened to long long for number(); the range comes from MoneyMin and
        // MoneyMax.
        return FailureMessages::tr("The save state %1 holds the amount %2, which lies outside %3 "
                                   "to %4. The amount shown was not changed.")
            .arg(name, number(static_cast<long long>(failure.amount)), number(purlex::MoneyMin),
                 number(purlex::MoneyMax));
    }
};

// Visitor for a Save failure. It also holds the typed text, which only the out-of-range sentence
// uses, quoted as typed rather than as an amount.
struct OnSave {
    const QString &name;
    const QString &text;
    QString operator()(const purlex::Failure &failure) const
    {
        return fileFailureOnSave(failure, name);
    }
    QString operator()(const purlex::AmountOutOfRange &) const
    {
        return FailureMessages::tr("Nothing was saved: the amount \"%1\" lies outside %2 to %3.")
            .arg(MoneyText::quoted(text), number(purlex::MoneyMin), number(purlex::MoneyMax));
    }
};

} // namespace

QString FailureMessages::forChoice(NotChosen failure, const QString &file,
                                   const QString &chosenBefore)
{
    // The file name is quoted once and passed as %1 to the shortcut and ambiguous-name sentences.
    const QString said = notChosen(failure, quotedName(file));
    // With no earlier file to name, the sentence stands alone.
    if (chosenBefore.isEmpty())
        return said;
    // No file was chosen, so Save still goes to the one chosen before.
    return tr("%1 Save still goes to the file chosen before, %2.")
        .arg(said, quotedName(chosenBefore));
}

QString FailureMessages::forDialog(const DialogFailed &failure)
{
    // The cause is the system error's wording without its final full stop, placed mid-sentence.
    return tr("The Open dialog could not be shown: %1. Nothing was opened.")
        .arg(systemCause(failure.cause));
}

QString FailureMessages::forSave(const purlex::CommandFailure &failure, const QString &file,
                                 const QString &text)
{
    // The quoted name is a temporary that lives until the end of this statement, as long as the
    // visit that reads it.
    return std::visit(OnSave{quotedName(file), text}, failure);
}

QString FailureMessages::forOpen(const purlex::CommandFailure &failure, const QString &file,
                                 purlex::SaveAfterRefusal saveAfter,
                                 std::optional<purlex::AmountBack> shownBack)
{
    // The message is built in three steps: the failure, then where the shown amount went back to,
    // then what Save does with the file now.
    QString said = std::visit(OnOpen{quotedName(file)}, failure);
    // The box no longer shows what was typed or dragged to, and Save now writes what it shows.
    if (shownBack)
        said = tr("%1 %2").arg(said, wentBack(*shownBack));
    // The file stays chosen, and Save goes to it even so.
    switch (saveAfter) {
    case purlex::SaveAfterRefusal::Writes:
        // Writes and Tries differ in what Save aims at: this file, or whatever file is at the name
        // when it saves.
        return tr("%1 Save still writes the amount in the box into this file.").arg(said);
    case purlex::SaveAfterRefusal::Tries:
        return tr("%1 Save still tries to write the amount in the box into the file at this "
                  "name.")
            .arg(said);
    case purlex::SaveAfterRefusal::WritesNothing:
        // WritesNothing, or any other value, adds no sentence about Save.
        break;
    }
    return said;
}
