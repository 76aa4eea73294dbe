#pragma once

// Answers the file icon provider (QFileIconProvider) of Qt 6.4 and 6.8, which reads the start of
// every file its dialog lists to guess its type: some files block or change when read (/proc/kmsg).
// no_settings_test's theDialogChangesNoFileAndReadsNone shows it without it.

class QFileDialog;

// The dialog names a file's type and icon by its name alone, where the program installed this.
void typeFilesByNameOnly(QFileDialog *dialog);
