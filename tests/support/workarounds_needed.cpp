// Names the Qt this runs on, and then the workarounds that it needs, one a line: those the
// program installs.

#include "workarounds/workarounds.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    std::printf("%s\n", qPrintable(QLibraryInfo::version().toString()));
    const Workarounds needed = neededWorkarounds();
    for (unsigned bit = 1; bit != 0; bit <<= 1)
        if (needed.testFlag(Workaround(bit)))
            std::printf("%s\n", qPrintable(nameOf(Workaround(bit))));
    return 0;
}
