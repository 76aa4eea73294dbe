#pragma once

// Answers Qt 6.4's file dialog (QFileDialog), which keeps settings of its own under "QtProject".
// It may go when no_settings_test (and program_under_wine on Windows) pass without it.
//
// Qt's file dialog reads its history, folders, shortcuts and view from the user's settings when
// it is made, and writes them back when it is destroyed: it would start wherever any Qt program
// last left it, and leave Purlex's choices behind. While one of these exists, settings can be
// neither found nor kept. How differs by platform (settings_out_of_reach_posix.cpp and
// settings_out_of_reach_win32.cpp; the build takes one).

class SettingsOutOfReach {
public:
    SettingsOutOfReach();
    ~SettingsOutOfReach();
    SettingsOutOfReach(const SettingsOutOfReach &) = delete;
    SettingsOutOfReach &operator=(const SettingsOutOfReach &) = delete;

private:
    void *standIn_ = nullptr; // what stands for the settings' place, where it must be held
};
