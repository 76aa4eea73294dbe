#pragma once

// Answers the file dialog (QFileDialog) of Qt 6.4 and 6.8, which keeps settings of its own under
// "QtProject" whichever dialog it shows, Qt's own or the desktop's: it reads its history, folder
// and view when it is made (QFileDialogPrivate::restoreFromSettings) and writes them back when it
// is destroyed (~QFileDialog calls QFileDialogPrivate::saveSettings). It would start wherever any
// Qt program last left it, and leave Purlex's choices behind.
// It may go when no_settings_test passes without it. Windows does without it: Purlex shows the
// system's dialog there, not QFileDialog.

// Puts Qt's settings, for the rest of the run, where they can be neither found nor kept; the
// program keeps none of its own.
void keepSettingsOutOfReach();
