#include "workarounds/settings_out_of_reach.h"

#include <QSettings>

// Under a path that can never be a folder: nothing is read and nothing is written.
void keepSettingsOutOfReach()
{
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}
