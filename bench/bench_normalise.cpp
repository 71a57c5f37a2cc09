// Speed of the search normal form and of keyword extraction over about 10 MB
// of generated French and German text, against one QString::toLower() pass
// over the same text.

#include "app/KtModuleText.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Appends random words until the text holds at least targetBytes UTF-16 units, since size() counts
// those and not bytes. The UTF-8 form is larger: "é" takes two bytes there and "€" three.
QString makeText(qsizetype targetBytes)
{
    const QStringList words = {
        u"Facture"_qs, u"Rechnung"_qs, u"Müller"_qs, u"Straße"_qs, u"Société"_qs,
        u"Générale"_qs, u"payée"_qs, u"Überweisung"_qs, u"Steuernummer"_qs, u"été"_qs,
        u"Œuvre"_qs, u"garçon"_qs, u"Zahlung"_qs, u"Betrag"_qs, u"TVA"_qs, u"HT"_qs,
        u"TTC"_qs, u"12,50"_qs, u"1'234.00"_qs, u"€"_qs, u"(voir"_qs, u"annexe)"_qs,
        u"l'échéance"_qs, u"Kündigung"_qs, u"Gebühren"_qs, u"Mwst.:"_qs, u"N°"_qs,
        u"2023/12"_qs, u"Réf."_qs, u"\"Bon\""_qs, u"100%"_qs, u"Qté?"_qs, u"de"_qs,
        u"la"_qs, u"und"_qs, u"der"_qs, u"für"_qs, u"à"_qs, u"-"_qs, u"|"_qs,
        u"Adresse"_qs, u"Lieferschein"_qs, u"reçu"_qs, u"Crème"_qs, u"Bäckerei"_qs,
    };
    // The fixed seed gives the same word sequence on each run, so figures from separate runs
    // compare the same text.
    QRandomGenerator rng(42);
    QString text;
    // The last round starts below the target and adds at most a 12-letter word and two spaces, 13
    // units past it, so the spare 64 avoid a reallocation.
    text.reserve(targetBytes + 64);
    while (text.size() < targetBytes) {
        text += words.at(rng.bounded(int(words.size())));
        const int r = rng.bounded(20);
        // Of the 20 values, 0 gives a line break, 1 a double space and the other 18 a single
        // space.
        text += r == 0 ? u"\n"_qs : r == 1 ? u"  "_qs : u" "_qs;
    }
    return text;
}

// Returns the fastest run, not the mean: interruptions by other work only lengthen a run.
double bestSeconds(const std::function<qsizetype()> &f, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // The volatile store uses the result, so the optimiser cannot drop the timed work as
        // unused.
        volatile qsizetype sink = f();
        (void)sink;
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main()
{
    const QString text = makeText(10 * 1024 * 1024);
    // Measured once, outside the timings, as the shared numerator of the MB/s figures.
    const double mb = text.toUtf8().size() / (1024.0 * 1024.0);
    std::printf("text: %.2f MB UTF-8, %lld characters\n", mb, (long long)text.size());

    const double lower = bestSeconds([&] { return text.toLower().size(); });
    const double plain = bestSeconds([&] { return KtModule::SubClearString(text, false).size(); });
    const double strict = bestSeconds([&] { return KtModule::SubClearString(text, true).size(); });
    const double keys = bestSeconds([&] { return KtModule::SubKeyWordList(text).size(); }, 3);
    // Keywords as the callers use them: the first 16384 characters.
    const QString head = text.left(16384);
    // One call on so short a text is brief, so each run times 100 and the best total is divided by
    // 100.
    const double keysHead = bestSeconds([&] {
        qsizetype n = 0;
        for (int i = 0; i < 100; ++i)
            n += KtModule::SubKeyWordList(head).size();
        return n;
    }, 3) / 100;

    std::printf("%-28s %9.1f MB/s\n", "QString::toLower", mb / lower);
    // The ratio divides seconds by seconds: 0.30 s against 0.10 s prints 3.00x, three times slower
    // than toLower.
    std::printf("%-28s %9.1f MB/s   %.2fx toLower\n", "SubClearString plain", mb / plain, plain / lower);
    std::printf("%-28s %9.1f MB/s   %.2fx toLower\n", "SubClearString strict", mb / strict, strict / lower);
    std::printf("%-28s %9.1f MB/s   %.2fx toLower\n", "SubKeyWords (whole text)", mb / keys, keys / lower);
    std::printf("%-28s %9.3f ms per call\n", "SubKeyWords (16384 chars)", keysHead * 1000);
    return 0;
}
