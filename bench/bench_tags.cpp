// The tags on a large archive: reading the tag list, keeping it after the
// save of one document that gains a new tag, renaming and deleting
// a tag that 10,000 documents hold (the tag list kept from what they wrote), and the tag window's refresh with
// 10,000 documents selected. Each is timed in a process of its own (for its
// peak memory) and compared with the plain SQL the sqlite3 shell runs on a
// copy of the same file; each figure is the best of three runs, as the
// machine may be shared.
//
//   bench_tags [documents=100000] [folder]     runs everything
//   bench_tags build <file> <documents>        (internal steps)
//   bench_tags read|save|rename|delete|refresh <file>

#include "BenchProcess.h"

#include "platform/Database.h"
#include "tags/TagStore.h"
#include "tags/TagText.h"
#include "tags/TagWindowRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchProcess::Figures;
using BenchProcess::peakKb;

// The tag that every tenth document holds, and its new name.
const QString kBusy = QStringLiteral("Projet Alpha");
const QString kRenamed = QStringLiteral("Projet Beta");
constexpr int kSelected = 10000;
// The document saved with a new tag.
constexpr qint64 kSaved = 4242;

// About 200 tags, with accents and capitals as users write them.
QStringList tagNames()
{
    QStringList names;
    const QStringList words = {QStringLiteral("Impôts"), QStringLiteral("Maison"), QStringLiteral("Voiture"),
                               QStringLiteral("Santé"), QStringLiteral("Banque"), QStringLiteral("École"),
                               QStringLiteral("Travail"), QStringLiteral("Famille"), QStringLiteral("Assurance"),
                               QStringLiteral("Vacances")};
    for (const QString &w : words)
        for (int year = 2005; year < 2025; ++year)
            names << w + QLatin1Char(' ') + QString::number(year);
    return names;
}

bool build(const QString &file, int documents)
{
    Database db;
    if (!db.open(file, Database::Mode::ReadWriteCreate))
        return false;
    db.exec(QStringLiteral("CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Typ Text(2), Tags VarChar, "
                           "ToDel Boolean, Search VarChar)"));
    const QStringList names = tagNames();
    QRandomGenerator rng(7);
    Transaction tx(db);
    Statement st = db.prepare(QStringLiteral("INSERT INTO Item (Typ, Tags, ToDel, Search) VALUES ('IN', ?, 0, ?)"));
    for (int i = 0; i < documents; ++i) {
        QStringList tags;
        if (i % 10 == 0)
            tags << kBusy;
        const int more = int(rng.bounded(4));
        for (int k = 0; k < more; ++k) {
            const QString t = names.at(int(rng.bounded(int(names.size()))));
            if (!tags.contains(t))
                tags << t;
        }
        const QString text = TagText::join(tags);
        st.reset();
        st.bind(1, text);
        st.bind(2, TagText::rewriteSearch(
                       QStringLiteral("Facture|x|Migros SA|R-%1|01.02.2024|||120.50|CHF||détail").arg(i), text));
        if (!st.exec())
            return false;
    }
    return tx.commit();
}

QList<qint64> selection()
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= kSelected; ++id)
        ids << id * 7;
    return ids;
}

int step(const QStringList &args)
{
    const QString what = args.value(1), file = args.value(2);
    QElapsedTimer t;
    t.start();
    if (what == QLatin1String("build")) {
        if (!build(file, args.value(3).toInt()))
            return 1;
    } else {
        Database db;
        if (!db.open(file))
            return 1;
        t.restart();
        if (what == QLatin1String("read")) {
            if (TagStore::readTagList(db).size() < 100)
                return 1;
        } else if (what == QLatin1String("save")) {
            // The list is there already when the document is saved.
            const QStringList list = TagStore::readTagList(db);
            t.restart();
            const std::optional<QString> before = TagStore::tagTextOf(db, kSaved);
            if (!before)
                return 1;
            const QString after = TagText::join(TagText::split(*before) << QStringLiteral("Nouveau"));
            const std::optional<QStringList> kept = TagText::listAfterChange(list, *before, after);
            if (!kept || kept->size() != list.size() + 1)
                return 1;
        } else if (what == QLatin1String("rename") || what == QLatin1String("delete")) {
            // The list is there already; it follows from what was written.
            const QStringList list = TagStore::readTagList(db);
            t.restart();
            const bool rename = what == QLatin1String("rename");
            const TagStore::Result r = rename ? TagStore::renameTag(db, kRenamed, kBusy) : TagStore::deleteTag(db, kBusy);
            if (!r.ok || r.written == 0)
                return 1;
            const std::optional<QStringList> kept = TagText::listAfterChanges(list, r.changes, kBusy);
            if (!kept || kept->size() != list.size() - (rename ? 0 : 1))
                return 1;
        } else if (what == QLatin1String("refresh")) {
            // The tag list is there already when the window refreshes.
            const QStringList list = TagStore::readTagList(db);
            t.restart();
            TagWindowRows rows;
            rows.refresh(list, TagStore::keysOf(db, selection()));
            if (rows.count() != list.size())
                return 1;
        }
    }
    std::printf("%lld %ld\n", static_cast<long long>(t.elapsed()), peakKb());
    return 0;
}

// A fresh copy of the archive for a run that writes to it.
void fresh(const QString &base, const QString &work)
{
    QFile::remove(work);
    QFile::copy(base, work);
}

// Best of three; with base, each run works on a fresh copy.
Figures runSelf(const QStringList &args, const QString &base = QString())
{
    Figures best;
    for (int i = 0; i < 3; ++i) {
        if (!base.isEmpty())
            fresh(base, args.value(1));
        const Figures f = BenchProcess::runSelf(args);
        if (f.ms >= 0 && (best.ms < 0 || f.ms < best.ms))
            best = f;
    }
    return best;
}

qint64 runShell(const QString &file, const QString &sql, const QString &base = QString())
{
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        if (!base.isEmpty())
            fresh(base, file);
        const qint64 ms = BenchProcess::runShell(file, sql);
        if (ms >= 0 && (best < 0 || ms < best))
            best = ms;
    }
    return best;
}

void report(const char *name, const Figures &ours, qint64 shell)
{
    std::printf("%-34s %7lld ms  (sqlite3 shell %7lld ms, ratio %.2f)  peak %7ld KB\n", name,
                static_cast<long long>(ours.ms), static_cast<long long>(shell),
                shell > 0 ? double(ours.ms) / double(shell) : 0.0, ours.kb);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);

    const int n = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString base = tmp.filePath(QStringLiteral("base.db")), work = tmp.filePath(QStringLiteral("work.db"));
    const Figures built = BenchProcess::runSelf({QStringLiteral("build"), base, QString::number(n)});
    std::printf("%d documents, %lld tags, built in %lld ms\n", n, static_cast<long long>(tagNames().size() + 1),
                static_cast<long long>(built.ms));

    fresh(base, work);
    report("tag list", runSelf({QStringLiteral("read"), work}),
           runShell(work, QStringLiteral("SELECT Tags FROM Item WHERE Tags<>'';\n")));

    report("tag list kept after a save", runSelf({QStringLiteral("save"), work}),
           runShell(work, QStringLiteral("SELECT Tags FROM Item WHERE ID=%1;\n").arg(kSaved)));

    const QString like = QStringLiteral("Tags LIKE '%") + kBusy + QStringLiteral("%'");
    report("rename a tag of 10,000 documents", runSelf({QStringLiteral("rename"), work}, base),
           runShell(work,
                    QStringLiteral("BEGIN;\nUPDATE Item SET Tags=replace(Tags,'%1','%2') WHERE %3;\nCOMMIT;\n")
                        .arg(kBusy, kRenamed, like),
                    base));
    report("delete a tag of 10,000 documents", runSelf({QStringLiteral("delete"), work}, base),
           runShell(work,
                    QStringLiteral("BEGIN;\nUPDATE Item SET Tags=replace(replace(replace(Tags,'%1</tags>',''),"
                                   "'</tags>%1',''),'%1','') WHERE %2;\nCOMMIT;\n")
                        .arg(kBusy, like),
                    base));

    QStringList ids;
    for (const qint64 id : selection())
        ids << QString::number(id);
    fresh(base, work);
    report("tag window, 10,000 selected", runSelf({QStringLiteral("refresh"), work}),
           runShell(work, QStringLiteral("SELECT Tags FROM Item WHERE ID IN (%1);\n").arg(ids.join(QLatin1Char(',')))));
    return 0;
}
