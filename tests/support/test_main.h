#pragma once

// A Qt Test program starts as the program does: with the workarounds that the program installs
// on this Qt, less the one PURLEX_LEAVE_OUT names, for the test that shows that one's fault.

#include "workarounds/workarounds.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace purlex::testing {

inline Workarounds workaroundsUnderTest()
{
    const QString name = qEnvironmentVariable("PURLEX_LEAVE_OUT");
    if (name.isEmpty())
        return neededWorkarounds();
    const std::optional<Workaround> leftOut = workaroundNamed(name);
    if (!leftOut) {
        std::fprintf(stderr, "PURLEX_LEAVE_OUT names no workaround: %s\n", qPrintable(name));
        std::exit(2);
    }
    return neededWorkarounds() & ~Workarounds(*leftOut);
}

template <typename TestObject>
int runTest(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    installWorkarounds(workaroundsUnderTest());
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace purlex::testing

#define PURLEX_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[])                                                             \
    {                                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                               \
        return purlex::testing::runTest<TestObject>(argc, argv);                                 \
    }
