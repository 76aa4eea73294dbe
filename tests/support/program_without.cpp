// The program as it runs, less the one workaround that PURLEX_LEFT_OUT names: built only with
// the tests, for the test that shows that workaround's fault on the real program.

#include "app/program.h"

int main(int argc, char *argv[])
{
    const Workaround leftOut = *workaroundNamed(QStringLiteral(PURLEX_LEFT_OUT));
    return runPurlex(argc, argv, neededWorkarounds() & ~Workarounds(leftOut));
}
