#include "workarounds/settings_out_of_reach.h"

#include <windows.h>

// Qt keeps these settings in the registry, under HKEY_CURRENT_USER (and reads defaults under
// HKEY_LOCAL_MACHINE), whatever QSettings::setPath says. For the time being both stand for
// HKEY_LOCAL_MACHINE\HARDWARE, opened for reading: it holds no Software key to read, and as it is
// kept only in memory, the system refuses to make a lasting key under it, to anyone.
SettingsOutOfReach::SettingsOutOfReach()
{
    HKEY hardware = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE", 0, KEY_READ, &hardware) != ERROR_SUCCESS)
        return;
    standIn_ = hardware;
    RegOverridePredefKey(HKEY_CURRENT_USER, hardware);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, hardware);
}

SettingsOutOfReach::~SettingsOutOfReach()
{
    if (standIn_ == nullptr)
        return;
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(static_cast<HKEY>(standIn_));
}
