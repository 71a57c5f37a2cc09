// Cost of a text lookup, which paint handlers make for every row they draw.

#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

// Times two text getters in a loop under each of three languages in turn and prints the mean
// nanoseconds per call.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000000;
    qsizetype total = 0;
    for (const char *code : {"FR", "EN", "DE"}) {
        Languages::setLanguage(QString::fromLatin1(code));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            total += Languages::Cons_Tags().size() + Languages::Cons_TotalUSD().size();
        // Each round makes two lookups: 1000000 rounds in 40 ms give 20 ns.
        const double ns = double(t.nsecsElapsed()) / (2.0 * rounds);
        std::printf("%s: %.1f ns per lookup\n", code, ns);
    }
    // The summed sizes decide the exit status, so the loop's results stay in use.
    return total > 0 ? 0 : 1;
}
