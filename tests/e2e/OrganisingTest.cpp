// Organising an archive. A document moved to the trash, recovered, moved
// there again and deleted for good, two more trashed and the trash emptied.
// A book made and grouped by company, documents moved into it, another book
// regrouped by category, a tag renamed in the source list, another deleted
// and a third given in the tag window, three documents merged, the new book
// taken out of the totals, renamed, emptied and deleted, a year of the date
// filter chosen. After each step the source list's counts (its opened
// folders' rows too) match a count of the same conditions in the archive,
// and the status line and the currency bubble match its sums.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The source list's rows: caption, kind, mark, condition, count, ...
QList<QStringList> sourceRows(E2eProgram &program)
{
    // The reply is cut at '|' into rows and at '/' into fields. Users of this list read the fields
    // by fixed position: 1 the kind, 3 the condition, 4 the count. An empty reply gives one row
    // with a single empty field, which the callers pass over, since value() of a missing field is
    // an empty string.
    QList<QStringList> rows;
    for (const QString &row : program.value(QStringLiteral("items ListDB")).split(QLatin1Char('|')))
        rows << row.split(QLatin1Char('/'));
    return rows;
}

// The index returned is the row number that "select ListDB" takes. The first row of the kind wins,
// and a caller must check for -1 before sending it on.
int sourceRow(E2eProgram &program, const QString &kind)
{
    const QList<QStringList> rows = sourceRows(program);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value(1) == kind)
            return i;
    return -1;
}

// Every count the source list shows for a book or a whole-archive node
// against the sqlite3 shell's count of the same condition; "" when all agree.
QString countsDiffer(E2eProgram &program, const QString &archive)
{
    QString out;
    for (const QStringList &row : sourceRows(program)) {
        QString condition = row.value(3);
        // Rows without a condition or without a shown count have nothing to compare.
        if (condition.isEmpty() || row.value(4).isEmpty())
            continue;
        // A trailing "Typ=?" stands for the row's own kind, so the kind is written in as the
        // literal. A row of kind IN with "NOT ToDel AND Typ=?" is counted with "NOT ToDel AND
        // Typ='IN'".
        if (condition.endsWith(QLatin1String("Typ=?")))
            condition.replace(QLatin1String("Typ=?"), QStringLiteral("Typ='%1'").arg(row.value(1)));
        // A question mark still left needs a value this reply does not carry, so such a row is
        // passed over here. nodeCountsDiffer covers those rows, as its nodes bring their values
        // along.
        if (condition.contains(QLatin1Char('?')))
            continue;
        // The comparison is between texts. If the shell gives no line, value(0) is an empty
        // string, which never equals the non-empty count on the row, so a failed query shows up as
        // a difference.
        const QString counted =
            sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + condition).value(0);
        if (counted != row.value(4))
            out += QStringLiteral("%1 shows %2, counted %3; ").arg(row.value(0), row.value(4), counted);
    }
    return out;
}

// The steps build on one another: each starts from the trash and the archive as the step before
// left them. ASSERT_ is used where the rest would make no sense after a failure, EXPECT_ where the
// test can go on and report more.
TEST(OrganisingTest, TrashRecoverAndDeleteKeepTheSourceListCountsTrue)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(30, 200, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();

    E2eProgram program;
    // The environment has to be set before start(). The test picks menu entries by their English
    // captions, such as "Put Back" and "Empty Trash", so the program must run in English.
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    // Reads the archive itself through the sqlite3 shell, not through the program, so the expected
    // numbers do not depend on what the program shows.
    const auto count = [&](const QString &where) {
        return sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + where).value(0).toInt();
    };
    const int live = count(QStringLiteral("NOT ToDel"));
    const QString liveText = QString::number(live);
    // Builds a predicate for waitFor. The wanted text is captured by value, so the predicate stays
    // valid after a temporary string passed to it is gone.
    const auto is = [](const QString &want) { return [want](const QString &v) { return v == want; }; };
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == liveText; }, 10000),
              liveText);
    EXPECT_EQ(countsDiffer(program, archive), QString());
    program.shot(QStringLiteral("20-organising-start"));

    // The first document to the trash, confirmed.
    const int all = count(QStringLiteral("1"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    // Waits for the question, answers it with its default button and gives it time to close before
    // the next command is sent. EXPECT_ is used because ASSERT_ inside a lambda would leave only
    // the lambda and not the test.
    const auto confirm = [&]() {
        const QString dialog =
            program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
        EXPECT_FALSE(dialog.isEmpty()) << "no question asked";
        program.shot(QStringLiteral("21-confirm"));
        EXPECT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << dialog.toStdString();
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
    };
    confirm();
    // One document less than at the start. The row itself stays in the Item table with ToDel set,
    // so "NOT ToDel" drops by one while the count of all rows does not.
    const QString fewer = QString::number(live - 1);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 10000), fewer);
    // Exactly 1, and not merely one more than before: the test needs an archive that starts with
    // an empty trash.
    EXPECT_EQ(count(QStringLiteral("ToDel")), 1);
    // The predicate ignores the answer to ping and looks at the counts instead, so waitFor serves
    // as a polling loop. Its result is dropped, and the check that follows reads the counts again
    // to put the differing rows into the failure message.
    program.waitFor(QStringLiteral("ping"), [&](const QString &) { return countsDiffer(program, archive).isEmpty(); },
                    5000);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    // The trash shows it; recovered from the list's menu, it leaves the trash.
    const int trash = sourceRow(program, QStringLiteral("TR"));
    // This row number is used again for the second visit to the trash without being looked up
    // anew. That holds as long as no step in between adds or removes rows above it in the source
    // list.
    ASSERT_GE(trash, 0);
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(trash)), QStringLiteral("ok"));
    // Waiting for the exact row count also tells that the list has changed over to the trash, so
    // the click on row 0 that follows hits the trashed document and not one of the list shown
    // before.
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("1")), 10000), QStringLiteral("1"));
    program.shot(QStringLiteral("22-trash"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 0")), QStringLiteral("ok"));
    const QString entries =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    // The entries are split first and compared whole, so a longer caption that merely holds these
    // words would not do.
    ASSERT_TRUE(entries.split(QLatin1Char('|')).contains(QStringLiteral("Put Back"))) << entries.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Put Back")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 10000), QStringLiteral("0"));
    // Putting back clears ToDel, so the document is live again and the next step can expect the
    // full starting count.
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    // Back to all documents: trashed again, then deleted for good from the trash.
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(sourceRow(program, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    // The full count of the start shows that the recovered document is back in the list. "fewer"
    // can therefore be used again after the second deletion.
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(liveText), 10000), liveText);
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    confirm();
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 10000), fewer);
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(trash)), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("1")), 10000), QStringLiteral("1"));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    // The same button as before, pressed while the trash is listed, removes the record for good:
    // the count of all rows falls by one, where trashing only moved a document between the two
    // conditions.
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    confirm();
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 10000), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("1")), all - 1);
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    // Its pages and its text went with it.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID NOT IN (SELECT ID FROM Item)")),
              QStringList{QStringLiteral("0")});
    // Counts index rows whose document no longer exists. The expected list holds one line, "0", so
    // a query that fails and gives no line does not pass either.
    EXPECT_EQ(sqlite(archive,
                     QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID NOT IN (SELECT ID FROM Item)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(countsDiffer(program, archive), QString());
    program.shot(QStringLiteral("23-deleted"));

    // Two more to the trash, selected one after the other; the trash emptied
    // from the File menu.
    ASSERT_EQ(program.ask(QStringLiteral("select ListDB %1").arg(sourceRow(program, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    const QString remaining = QString::number(live - 1);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(remaining), 10000), remaining);
    // Each pass waits for the shorter list before the next click. With one document already
    // deleted for good, n = 0 expects live - 2 and n = 1 expects live - 3. The clicks go to rows 3
    // and 4, two different spots, so they cannot be taken for a double click.
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(program.ask(QStringLiteral("clickrow %1").arg(n + 3)), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
        confirm();
        const QString left = QString::number(live - 2 - n);
        ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(left), 10000), left);
    }
    EXPECT_EQ(count(QStringLiteral("ToDel")), 2);
    ASSERT_EQ(program.ask(QStringLiteral("menu Empty Trash")), QStringLiteral("ok"));
    confirm();
    // The wait ends when the archive holds no trashed document any more. Its answer is only tested
    // for being there; the next two checks read the numbers themselves.
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"),
                              [&](const QString &) { return count(QStringLiteral("ToDel")) == 0; }, 10000)
                  .isEmpty(),
              false);
    EXPECT_EQ(count(QStringLiteral("ToDel")), 0);
    // One document was deleted singly and two went with the emptied trash, which makes three fewer
    // rows in Item than at the start.
    EXPECT_EQ(count(QStringLiteral("1")), all - 3);
    program.waitFor(QStringLiteral("ping"), [&](const QString &) { return countsDiffer(program, archive).isEmpty(); },
                    5000);
    EXPECT_EQ(countsDiffer(program, archive), QString());

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}


// ---------------------------------------------------------------- books, sub-folders, tags, moves, merges

// A shown row of the source list: its cells and its condition's values as
// SQL literals.
struct SourceNode
{
    // The first eight fields of a row. This test uses 0 the caption, 1 the kind, 2 the mark, 3 the
    // condition, 4 the count and 6, which is empty on a book's sub-folder rows.
    QStringList cells;
    // One ready SQL literal for each question mark of the condition, in the same order. Text
    // values must come with their quotes, as where() writes them in unchanged.
    QStringList values;

    QString caption() const { return cells.value(0); }
    QString kind() const { return cells.value(1); }
    // "1" marks the row whose documents are listed, "2" the chosen row of the date filter. Both
    // can be set at once, on different rows.
    QString mark() const { return cells.value(2); }
    QString count() const { return cells.value(4); }
    // The condition with its values written in.
    QString where() const
    {
        // Walks the condition character by character and swaps each question mark outside quotes
        // for the next value. "Typ=? AND Name<>'a?'" with the value 'IN' becomes "Typ='IN' AND
        // Name<>'a?'". A doubled quote inside a literal flips the flag twice and so leaves it
        // right.
        const QString sql = cells.value(3);
        QString out;
        int next = 0;
        bool quoted = false;
        for (const QChar c : sql) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            // A placeholder without a value becomes NULL. Comparing a column with NULL is not true
            // for any row, so the count comes out different instead of the SQL failing to parse.
            if (c == QLatin1Char('?') && !quoted)
                out += values.value(next++, QStringLiteral("NULL"));
            else
                out += c;
        }
        // The program's own tag match, written for the shell (the fixture's
        // tags have no blanks around them and compare in ASCII case).
        static const QRegularExpression hastag(QStringLiteral("hastag\\(Tags, ('(?:[^']|'')*')\\)"));
        // The shell does not know hastag, so the call is rewritten with built-in functions. It
        // must come after the placeholders are filled, because the pattern looks for a quoted
        // literal. The tag text and the tag are both wrapped in the separator, so only whole tags
        // match: with ; as the separator, ";auto;urgent;" holds ";urgent;" but not ";urge;".
        out.replace(hastag, QStringLiteral("(instr('</tags>' || lower(Tags) || '</tags>', "
                                           "'</tags>' || lower(\\1) || '</tags>') > 0)"));
        return out;
    }
};

// Reads the shown rows with their condition values. The position in the returned list is the row
// number the item commands take, but only until rows are opened, closed, added or removed; after
// that the list must be read again.
QList<SourceNode> sourceNodes(E2eProgram &program)
{
    QList<SourceNode> out;
    const QString all = program.value(QStringLiteral("sourcerows"));
    // Rows, fields and values are parted by three different control characters, so a caption or a
    // tag may hold '|' or '/' without moving the fields behind it.
    for (const QString &row : all.split(QChar(0x1e), Qt::SkipEmptyParts)) {
        QStringList fields = row.split(QChar(0x1f));
        SourceNode node;
        // The ninth field holds the values and has to be read before the fields are cut to eight
        // in the next step; afterwards it would be empty and each placeholder would turn into
        // NULL. Skipping empty parts gives a row without values an empty list and not one empty
        // value.
        node.values = fields.value(8).split(QChar(0x1d), Qt::SkipEmptyParts);
        fields = fields.mid(0, 8);
        node.cells = fields;
        out << node;
    }
    return out;
}

// The shown row of a kind (and caption, when given); -1 when none.
int nodeRow(const QList<SourceNode> &nodes, const QString &kind, const QString &caption = QString())
{
    // A book's sub-folders carry the kind of the book and stand below it. The first match from the
    // top is therefore the book itself, and the row after it is its first sub-folder when it is
    // open.
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].kind() == kind && (caption.isEmpty() || nodes[i].caption() == caption))
            return i;
    return -1;
}

// Finds a row by caption whatever its kind, which suits rows that share a kind, such as tags and
// date rows. With two rows of one caption the upper one is returned.
int captionRow(const QList<SourceNode> &nodes, const QString &caption)
{
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].caption() == caption)
            return i;
    return -1;
}

// Every count the source list shows, its folders' rows included, against
// the sqlite3 shell's count of the row's condition; "" when all agree.
QString nodeCountsDiffer(E2eProgram &program, const QString &archive)
{
    // One shell run counts them all.
    QList<SourceNode> counted;
    // Grows in step with "counted": column i of the answer belongs to node i. A row passed over
    // must be left out of both lists.
    QStringList counts;
    for (const SourceNode &node : sourceNodes(program)) {
        if (node.cells.value(3).isEmpty() || node.count().isEmpty())
            continue;
        counted << node;
        // Each condition becomes a subquery of its own, so conditions of different rows cannot
        // affect one another.
        counts << QStringLiteral("(SELECT count(*) FROM Item WHERE %1)").arg(node.where());
    }
    // Without a countable row the SELECT below would have no columns and be invalid SQL, so the
    // function returns before running it.
    if (counted.isEmpty())
        return QString();
    // The shell prints the one result row with '|' between the columns. Three rows counting 12, 5
    // and 0 come back as "12|5|0". If the shell fails, the parts are missing and read as empty,
    // and the rows are reported as different.
    const QStringList found =
        sqlite(archive, QStringLiteral("SELECT ") + counts.join(QLatin1Char(','))).value(0).split(QLatin1Char('|'));
    QString out;
    for (qsizetype i = 0; i < counted.size(); ++i) {
        if (found.value(i) != counted[i].count())
            out += QStringLiteral("%1 shows %2, counted %3; ").arg(counted[i].caption(), counted[i].count(), found.value(i));
    }
    return out;
}

// An amount as shown ("1,234.50", "-3.20") in hundredths.
qint64 cents(QString shown)
{
    shown.remove(QLatin1Char(',')).remove(QLatin1Char('\'')).remove(QLatin1Char(' ')).remove(QChar(0x2019));
    // Rounded and not cut off, because a decimal fraction is seldom exact in binary: 0.29 * 100 is
    // slightly below 29 and would become 28.
    return qRound64(shown.toDouble() * 100);
}

// The documents the list shows: the marked row's condition, with the marked
// date row's unless the trash is shown.
QString listedWhere(const QList<SourceNode> &nodes)
{
    // Each part is put in parentheses, so an OR inside a row's condition cannot reach into the
    // date condition joined to it. The result has the form "(marked row) AND (date row)".
    QString where;
    bool trash = false;
    for (const SourceNode &n : nodes)
        if (n.mark() == QLatin1String("1")) {
            where = QLatin1Char('(') + n.where() + QLatin1Char(')');
            trash = n.kind() == QLatin1String("TR");
            break;
        }
    // The trash is listed whole, whatever date is chosen. A marked date row without a condition
    // narrows nothing and is left out, since empty parentheses would be invalid SQL.
    for (const SourceNode &n : nodes)
        if (!trash && n.mark() == QLatin1String("2") && !n.cells.value(3).isEmpty())
            where += QStringLiteral(" AND (") + n.where() + QLatin1Char(')');
    return where;
}

// The status line's count and the currency bubble's totals of the listed
// documents against the sqlite3 shell's count and sums (per currency, of
// the books counted in totals), or of the selected ones (of any book);
// "" when they agree.
QString totalsDiffer(E2eProgram &program, const QString &archive)
{
    // Selected rows: the line and the bubble total them, whatever their book.
    const QString selected = program.value(QStringLiteral("selectedrows"));
    // With a selection the expected numbers come from the selected IDs, which the program gives as
    // a comma-separated list that fits into IN (...). Otherwise they come from the marked rows.
    // Callers therefore choose which of the two they test by what they leave selected.
    const QString where =
        selected.isEmpty() ? listedWhere(sourceNodes(program)) : QStringLiteral("ID IN (%1)").arg(selected);
    // Without a condition the queries below would end in an empty WHERE, so the missing mark is
    // reported instead.
    if (where.isEmpty())
        return QStringLiteral("no marked row");
    // Books whose Total is off add nothing to the sums of a list, but their documents still count:
    // this part joins the sum query only, not the counting one. upper() on both sides lets the
    // book codes match whatever their case.
    const QString counting = selected.isEmpty() ? QStringLiteral(" AND upper(Typ) IN (SELECT upper(Typ) FROM Book "
                                                                 "WHERE Total)")
                                                : QString();
    QString out;
    const QString line = program.value(QStringLiteral("text LabelInfo"));
    const QString counted = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + where).value(0);
    // The count must stand as a word of its own, with blanks around it or at the start of the
    // line. A bare search would find 12 inside 112 and pass a wrong line.
    if (!line.contains(QLatin1Char(' ') + counted + QLatin1Char(' ')) && !line.startsWith(counted + QLatin1Char(' ')))
        out += QStringLiteral("status line \"%1\", counted %2; ").arg(line, counted);

    // Sums per currency in whole hundredths, so they can be compared exactly with the amounts read
    // from the line and the bubble.
    QMap<QString, qint64> summed;
    for (const QString &row : sqlite(archive, QStringLiteral("SELECT Currency, sum(Amount) FROM Item WHERE ") + where
                                                  + counting + QStringLiteral(" GROUP BY Currency"))) {
        const QStringList cells = row.split(QLatin1Char('|'));
        summed.insert(cells.value(0), qRound64(cells.value(1).toDouble() * 100));
    }
    // The line shows one currency's total: its last two words.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The line is read from its end: the last word is the currency, the one before it the amount.
    // On a line with fewer words value() gives an empty string, which reads as the amount 0.
    const QString lineCurrency = words.value(words.size() - 1);
    const qint64 lineAmount = cents(words.value(words.size() - 2));
    // A currency missing from the map reads as 0. For an empty list the query gives no groups, and
    // a line ending in "0.00 EUR" agrees with it. The currency is taken from the line itself, so
    // this checks the amount shown for it and not which currency was picked.
    if (summed.value(lineCurrency) != lineAmount)
        out += QStringLiteral("status line %1 %2, summed %3; ")
                   .arg(lineCurrency, QString::number(lineAmount), QString::number(summed.value(lineCurrency)));
    // Several currencies: the bubble over the information icon lists each.
    if (summed.size() >= 2) {
        // The bubble has to be read while the pointer is on the icon. It is left again at once,
        // though the bubble may stay a little longer; the picture step below waits for that.
        program.ask(QStringLiteral("hover PopupCurrencyInfo"));
        const QStringList bubble = program.value(QStringLiteral("bubble")).split(QLatin1Char('|'));
        program.ask(QStringLiteral("unhover PopupCurrencyInfo"));
        QMap<QString, qint64> shown;
        // The first piece is passed over, then name and amount follow in pairs. Five pieces with
        // CHF, 10.00, EUR and 5.50 after the first give CHF 1000 and EUR 550. A name without an
        // amount at the end is dropped by the i + 1 test.
        for (int i = 1; i + 1 < bubble.size(); i += 2)
            shown.insert(bubble[i], cents(bubble[i + 1]));
        // Comparing the whole maps finds a wrong amount as well as a currency missing from the
        // bubble or shown there without being in the archive.
        if (shown != summed) {
            QStringList s, c;
            for (auto it = shown.cbegin(); it != shown.cend(); ++it)
                s << it.key() + QLatin1Char(' ') + QString::number(it.value());
            for (auto it = summed.cbegin(); it != summed.cend(); ++it)
                c << it.key() + QLatin1Char(' ') + QString::number(it.value());
            out += QStringLiteral("bubble %1, summed %2; ").arg(s.join(QLatin1Char(',')), c.join(QLatin1Char(',')));
        }
    }
    return out;
}

} // namespace

namespace {

// One long session in which the steps share an archive and several variables: "code" is the new
// book throughout, "nodes" the last reading of the source list, and "fewer" and "expected" carry
// counts forward. Moving or dropping a step changes the numbers the later ones start from.
TEST(OrganisingTest, BooksSubFoldersTagsMovesAndMergesKeepCountsAndTotalsTrue)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(30, 200, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    // Returns the count as text, unlike its namesake in the test above, so it compares directly
    // with the program's answers.
    const auto count = [&](const QString &where) {
        return sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE ") + where).value(0);
    };
    const QString live = count(QStringLiteral("NOT ToDel"));
    const auto is = [](const QString &want) { return [want](const QString &v) { return v == want; }; };
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(live), 10000), live);
    // Called after each step. The source list's counts are polled until they agree, then the
    // totals are read once; a step should therefore first wait until the list shows its new rows.
    // The step's name goes into the failure message.
    const auto agree = [&](const char *step) {
        // Counts follow a change a moment later: they are read again until they agree.
        program.waitFor(QStringLiteral("ping"),
                        [&](const QString &) { return nodeCountsDiffer(program, archive).isEmpty(); }, 5000);
        EXPECT_EQ(nodeCountsDiffer(program, archive), QString()) << step;
        EXPECT_EQ(totalsDiffer(program, archive), QString()) << step;
    };
    // A picture once the currency bubble of the last totals check has closed
    // (it stays a moment after the pointer leaves the icon), where it would
    // show the totals of a list no longer shown.
    const auto picture = [&](const QString &name) {
        program.waitFor(QStringLiteral("bubble"), [](const QString &v) { return v.isEmpty(); }, 2000);
        program.shot(name);
    };
    // All captions but the last are opened as submenus, and the last is chosen. {"Document Type",
    // "Projects"} opens the first and picks Projects in it. The menu must already have been asked
    // for by a right click; the first wait covers the time until it appears.
    const auto chooseFromMenu = [&](const QStringList &path) {
        const QString entries =
            program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
        for (int i = 0; i + 1 < path.size(); ++i) {
            EXPECT_EQ(program.ask(QStringLiteral("popupopen ") + path[i]), QStringLiteral("ok")) << entries.toStdString();
            // The submenu counts as open once the entries differ from the first menu's. That text
            // is not renewed in the loop, which fits the paths used here, none longer than two
            // captions.
            program.waitFor(QStringLiteral("popup"), [&](const QString &v) { return v != entries; }, 5000);
        }
        const QString last = program.value(QStringLiteral("popup"));
        EXPECT_EQ(program.ask(QStringLiteral("popupchoose ") + path.last()), QStringLiteral("ok")) << last.toStdString();
    };
    agree("start");

    // A new book, grouped by company, made from the all-data row's menu.
    QList<SourceNode> nodes = sourceNodes(program);
    // The row number comes from a reading of the source list made just before. The same pairing of
    // a fresh sourceNodes and an item command is repeated below wherever rows may have moved.
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(nodeRow(nodes, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Add a New Folder")});
    const QString dialog = program.waitFor(QStringLiteral("windows"),
                                           [](const QString &v) { return v.contains(QLatin1String("WinAddFolder")); },
                                           5000);
    ASSERT_TRUE(dialog.contains(QLatin1String("WinAddFolder"))) << dialog.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldName Projects")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("choose PopupOption Supplier")), QStringLiteral("ok"));
    program.ask(QStringLiteral("grabtop ") + E2eProgram::shotFolder() + QStringLiteral("/30-new-book.png"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonOK")), QStringLiteral("ok"));
    program.waitFor(QStringLiteral("windows"), [](const QString &v) { return !v.contains(QLatin1String("WinAddFolder")); },
                    5000);
    // The program gives the book its code, so the test looks it up by the name it typed. That code
    // is the kind of the book's row in the source list and the Typ of each document in it, and the
    // later steps find the book by it even after it is renamed.
    const QStringList book = sqlite(archive, QStringLiteral("SELECT Typ, Option, Total FROM Book WHERE Name='Projects'"));
    ASSERT_EQ(book.size(), 1) << book.join(QLatin1Char(';')).toStdString();
    const QString code = book[0].section(QLatin1Char('|'), 0, 0);
    // The choice Supplier in the window is stored as 1; the regrouping by Category further down is
    // stored as 3.
    EXPECT_EQ(book[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("1"));
    agree("new book");
    nodes = sourceNodes(program);
    const int projects = nodeRow(nodes, code);
    ASSERT_GE(projects, 0);
    EXPECT_EQ(nodes[projects].caption(), QStringLiteral("Projects"));
    // Making the book also chooses it: its row has the mark and the list is empty, as no document
    // has its code yet.
    EXPECT_EQ(nodes[projects].mark(), QStringLiteral("1"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 5000), QStringLiteral("0"));
    program.shot(QStringLiteral("31-new-book"));

    // Two documents of the documents book moved into it from the list's menu.
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("DO")))),
              QStringLiteral("ok"));
    // Counted from the archive right before the move, because the expected count afterwards is
    // this number less two.
    const QString inDocs = count(QStringLiteral("NOT ToDel AND Typ='DO'"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(inDocs), 5000), inDocs);
    agree("documents book");
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("ctrlclickrow 1")), QStringLiteral("ok"));
    // Column 20 of the list gives the document's ID. It is read before the move, since afterwards
    // these rows have left the list and other documents stand in their place.
    const QStringList moved = {program.value(QStringLiteral("cell 0 20")), program.value(QStringLiteral("cell 1 20"))};
    // The right click lands on one of the two selected rows and keeps the selection, so the menu
    // acts on both. The count falling by two and the query on both IDs confirm it.
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 1")), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Document Type"), QStringLiteral("Projects")});
    const QString left = QString::number(inDocs.toInt() - 2);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(left), 5000), left);
    EXPECT_EQ(count(QStringLiteral("Typ='%1' AND ID IN (%2)").arg(code, moved.join(QLatin1Char(',')))),
              QStringLiteral("2"));
    agree("moved");

    // The new book opened: one sub-folder per company of its documents,
    // each counting that company's documents of the book.
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemdclick ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    // Ordered without regard to ASCII case, as the sub-folders are compared in order. If both
    // moved documents are of one company there is one sub-folder counting 2, otherwise two
    // counting 1 each.
    const QStringList companies =
        sqlite(archive, QStringLiteral("SELECT DISTINCT Name FROM Item WHERE NOT ToDel AND Typ='%1' ORDER BY upper(Name)")
                            .arg(code));
    // Gives the sub-folders below a book as "caption=count", read afresh at each call. It starts
    // on the row after the book and stops at the first row of another kind or with field 6 filled.
    // If the book is not found the start is row 0, which the test i > 0 refuses, so the result is
    // empty, as it is for a closed book.
    const auto childrenOf = [&](const QString &kind) {
        QStringList out;
        const QList<SourceNode> now = sourceNodes(program);
        for (int i = nodeRow(now, kind) + 1; i > 0 && i < now.size() && now[i].cells.value(6).isEmpty()
                                               && now[i].kind() == kind;
             ++i)
            out << now[i].caption() + QLatin1Char('=') + now[i].count();
        return out;
    };
    // Built from the archive in the same "caption=count" form. An apostrophe in a company's name
    // is doubled, since it would otherwise end the SQL literal early.
    QStringList expected;
    for (const QString &company : companies)
        expected << company + QLatin1Char('=')
                        + count(QStringLiteral("NOT ToDel AND Typ='%1' AND Name='%2'")
                                    .arg(code, QString(company).replace(QLatin1Char('\''), QStringLiteral("''"))));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) { return childrenOf(code) == expected; }, 5000)
                  .isEmpty(),
              false);
    EXPECT_EQ(childrenOf(code), expected);
    agree("sub-folders");
    // A sub-folder chosen lists its documents.
    nodes = sourceNodes(program);
    // The first sub-folder stands directly below its book. This row exists because the check on
    // the children has just found the expected ones.
    const int company = nodeRow(nodes, code) + 1;
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(company)), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(nodes[company].count()), 5000), nodes[company].count());
    agree("a sub-folder");
    picture(QStringLiteral("32-sub-folder"));
    // Closed by its arrow, the book takes the sub-folder's mark and lists
    // all its documents; opened again, the sub-folders come back.
    ASSERT_EQ(program.ask(QStringLiteral("itemarrow ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    // "nodes" was read while the book was open, yet its row number still holds: closing removes
    // rows below the book, not above it. The book's count covers all its sub-folders, so it is
    // also the length of the list now shown.
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(nodes[nodeRow(nodes, code)].count()), 5000),
              nodes[nodeRow(nodes, code)].count());
    EXPECT_EQ(sourceNodes(program).value(nodeRow(nodes, code)).mark(), QStringLiteral("1"));
    EXPECT_EQ(childrenOf(code), QStringList());
    agree("book closed");
    // The arrow switches between open and closed, so the same command brings the sub-folders back.
    // They must be the same rows with the same counts as before.
    ASSERT_EQ(program.ask(QStringLiteral("itemarrow ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    EXPECT_EQ(childrenOf(code), expected);

    // The invoices book regrouped by category from its menu.
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(nodeRow(nodes, QStringLiteral("IN")))),
              QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Create subfolders by"), QStringLiteral("Category")});
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) {
                  return sqlite(archive, QStringLiteral("SELECT Option FROM Book WHERE Typ='IN'")).value(0) == "3";
              }, 5000).isEmpty(), false);
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT Option FROM Book WHERE Typ='IN'")), QStringList{"3"});
    nodes = sourceNodes(program);
    // Opened unless it was open already.
    if (nodes.value(nodeRow(nodes, QStringLiteral("IN")) + 1).kind() != QLatin1String("IN")) {
        ASSERT_EQ(program.ask(QStringLiteral("itemdclick ListDB %1").arg(nodeRow(nodes, QStringLiteral("IN")))),
                  QStringLiteral("ok"));
    }
    // Documents without a category get no sub-folder in this expectation, so the sub-folders'
    // counts can add up to less than the book's own count.
    expected.clear();
    for (const QString &category :
         sqlite(archive, QStringLiteral("SELECT DISTINCT Category FROM Item WHERE NOT ToDel AND Typ='IN' "
                                        "AND Category<>'' ORDER BY upper(Category)")))
        expected << category + QLatin1Char('=')
                        + count(QStringLiteral("NOT ToDel AND Typ='IN' AND Category='%1'").arg(category));
    program.waitFor(QStringLiteral("ping"), [&](const QString &) { return childrenOf(QStringLiteral("IN")) == expected; },
                    5000);
    EXPECT_EQ(childrenOf(QStringLiteral("IN")), expected);
    agree("regrouped");
    program.shot(QStringLiteral("33-regrouped"));

    // A document of the first category sub-folder given another category
    // from the list's menu: the sub-folders follow.
    const auto categoriesOfInvoices = [&]() {
        // Worked out anew at each call, because giving a document another category changes both
        // sides: one sub-folder loses a document, or vanishes with its last one, and another gains
        // it or appears.
        QStringList out;
        for (const QString &category :
             sqlite(archive, QStringLiteral("SELECT DISTINCT Category FROM Item WHERE NOT ToDel AND Typ='IN' "
                                            "AND Category<>'' ORDER BY upper(Category)")))
            out << category + QLatin1Char('=')
                       + count(QStringLiteral("NOT ToDel AND Typ='IN' AND Category='%1'").arg(category));
        return out;
    };
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("IN")) + 1)),
              QStringLiteral("ok"));
    const QString firstCategory = nodes[nodeRow(nodes, QStringLiteral("IN")) + 1].caption();
    // Any count above 0 will do. It makes sure that row 0 exists before its ID is read and its
    // menu opened.
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 5000).toInt() > 0,
              true);
    const QString recategorised = program.value(QStringLiteral("cell 0 20"));
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 0")), QStringLiteral("ok"));
    const QString listMenu =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    const QStringList listEntries = listMenu.split(QLatin1Char('|'));
    // The caption of the category submenu is not written out here but taken as the entry directly
    // after "Document Type". Putting another entry between the two would send this step to the
    // wrong menu.
    const QString categoryMenu = listEntries.value(listEntries.indexOf(QStringLiteral("Document Type")) + 1);
    // The new category must differ from the present one, or the step would change nothing and
    // still pass. Auto is used only if the first sub-folder is Santé already.
    const QString otherCategory = firstCategory == QLatin1String("Santé") ? QStringLiteral("Auto") : QStringLiteral("Santé");
    chooseFromMenu({categoryMenu, otherCategory});
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) {
                  return count(QStringLiteral("ID=%1 AND Category='%2'").arg(recategorised, otherCategory)) == "1";
              }, 5000).isEmpty(), false);
    EXPECT_EQ(count(QStringLiteral("ID=%1 AND Category='%2'").arg(recategorised, otherCategory)), QStringLiteral("1"));
    // Both sides are read again on each try, the sub-folders from the program and the categories
    // from the archive.
    program.waitFor(QStringLiteral("ping"),
                    [&](const QString &) { return childrenOf(QStringLiteral("IN")) == categoriesOfInvoices(); }, 5000);
    EXPECT_EQ(childrenOf(QStringLiteral("IN")), categoriesOfInvoices()) << listMenu.toStdString();
    agree("recategorised");

    // Tags: the tag folder opened, one tag renamed in place from its menu.
    const auto tagged = [&](const QString &tag) {
        // Counts whole tags, by wrapping both texts in the separator, and minds upper and lower
        // case, unlike the match in where(). Trashed documents are counted too, so a check against
        // a source row's count must add "NOT ToDel", as the one on Pressing does.
        return count(QStringLiteral("instr('</tags>' || Tags || '</tags>', '</tags>%1</tags>') > 0").arg(tag));
    };
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemdclick ListDB %1").arg(nodeRow(nodes, QStringLiteral("TAG")))),
              QStringLiteral("ok"));
    // If the wait gives an empty answer, an empty list is searched, captionRow returns -1 and the
    // check fails.
    EXPECT_GE(captionRow(program.waitFor(QStringLiteral("ping"),
                                         [&](const QString &) {
                                             return captionRow(sourceNodes(program), QStringLiteral("Urgent")) >= 0;
                                         },
                                         5000)
                             .isEmpty()
                         ? QList<SourceNode>()
                         : sourceNodes(program),
                         QStringLiteral("Urgent")),
              0);
    agree("tags");
    const QString urgent = tagged(QStringLiteral("Urgent"));
    // With no document tagged Urgent, the checks after the renaming would compare 0 with 0 and
    // prove nothing.
    ASSERT_NE(urgent, QStringLiteral("0"));
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(captionRow(nodes, QStringLiteral("Urgent")))),
              QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Rename")});
    QString typed;
    // The edit field opens a moment after the menu entry is chosen, so the typing is tried again
    // until the program accepts it, at most 50 times with pauses of 50 ms, about two and a half
    // seconds. The pause comes first, as the field is not expected at once.
    for (int i = 0; i < 50 && typed != QLatin1String("ok"); ++i) {
        QThread::msleep(50);
        typed = program.ask(QStringLiteral("edittext ListDB Pressing"));
    }
    ASSERT_EQ(typed, QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"),
                              [&](const QString &) { return tagged(QStringLiteral("Pressing")) == urgent; }, 5000)
                  .isEmpty(),
              false);
    // Equal to the old count only if no document carried Pressing before and none lost its tag in
    // the renaming.
    EXPECT_EQ(tagged(QStringLiteral("Pressing")), urgent);
    EXPECT_EQ(tagged(QStringLiteral("Urgent")), QStringLiteral("0"));
    // The search text follows: the new tag is found, the old one no more.
    EXPECT_EQ(count(QStringLiteral("Search LIKE '%pressing%'")), urgent);
    // LIKE ignores ASCII case and finds the word anywhere in the search text. The expected 0
    // therefore also needs documents that do not use the word elsewhere, in a name or a note.
    EXPECT_EQ(count(QStringLiteral("Search LIKE '%urgent%'")), QStringLiteral("0"));
    nodes = sourceNodes(program);
    EXPECT_LT(captionRow(nodes, QStringLiteral("Urgent")), 0);
    ASSERT_GE(captionRow(nodes, QStringLiteral("Pressing")), 0);
    EXPECT_EQ(nodes[captionRow(nodes, QStringLiteral("Pressing"))].count(), count(QStringLiteral("NOT ToDel AND ") + QStringLiteral("instr('</tags>' || Tags || '</tags>', '</tags>Pressing</tags>') > 0")));
    agree("tag renamed");
    picture(QStringLiteral("34-tag-renamed"));
    // The tag folder closed by its arrow while its tag is chosen: the folder
    // takes the mark and lists every tagged document; opened again.
    ASSERT_EQ(program.ask(QStringLiteral("itemarrow ListDB %1").arg(nodeRow(nodes, QStringLiteral("TAG")))),
              QStringLiteral("ok"));
    const QString anyTag = count(QStringLiteral("NOT ToDel AND Tags<>''"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(anyTag), 5000), anyTag);
    // The folder's row number from before the closing is still right, because its tags stand below
    // it.
    EXPECT_EQ(sourceNodes(program).value(nodeRow(nodes, QStringLiteral("TAG"))).mark(), QStringLiteral("1"));
    agree("tags closed");
    ASSERT_EQ(program.ask(QStringLiteral("itemarrow ListDB %1").arg(nodeRow(nodes, QStringLiteral("TAG")))),
              QStringLiteral("ok"));
    EXPECT_GE(captionRow(sourceNodes(program), QStringLiteral("Pressing")), 0);

    // Another tag deleted from the whole archive in the tag window, from its
    // row's menu, the question answered.
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("menu Tags...")), QStringLiteral("ok"));
    const QString tagRows = program.waitFor(QStringLiteral("itemtexts ListTags"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    // A row's text holds its cells with slashes between them. With the slashes removed, a row
    // whose other cells are empty is the bare tag name: "Famille/" becomes "Famille". The index is
    // then the row number in the tag window.
    const QStringList tagNames = QStringList(tagRows.split(QLatin1Char('|'))).replaceInStrings(QStringLiteral("/"), QString());
    const int famille = int(tagNames.indexOf(QStringLiteral("Famille")));
    ASSERT_GE(famille, 0) << tagRows.toStdString();
    const QString familleCount = tagged(QStringLiteral("Famille"));
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListTags %1").arg(famille)), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Delete This TAG...")});
    const QString question =
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    // The wording is checked before Yes is sent, so that the answer cannot go to some other
    // question.
    ASSERT_TRUE(question.contains(QLatin1String("delete this TAG"))) << question.toStdString();
    program.ask(QStringLiteral("grabtop ") + E2eProgram::shotFolder() + QStringLiteral("/35-delete-tag.png"));
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"),
                              [&](const QString &) { return tagged(QStringLiteral("Famille")) == "0"; }, 5000)
                  .isEmpty(),
              false);
    EXPECT_EQ(tagged(QStringLiteral("Famille")), QStringLiteral("0")) << "had " << familleCount.toStdString();
    EXPECT_EQ(count(QStringLiteral("Search LIKE '%famille%'")), QStringLiteral("0"));
    // Gone from the tag window and from the source list's tags.
    EXPECT_FALSE(program.waitFor(QStringLiteral("itemtexts ListTags"),
                                 [](const QString &v) { return !v.contains(QLatin1String("Famille")); }, 5000)
                     .contains(QLatin1String("Famille")));
    EXPECT_LT(captionRow(sourceNodes(program), QStringLiteral("Famille")), 0);
    ASSERT_EQ(program.ask(QStringLiteral("close WinTags")), QStringLiteral("ok"));
    agree("tag deleted");
    picture(QStringLiteral("36-tag-deleted"));

    // Three documents of all the data merged into one record from the
    // list's menu: the first keeps every page and text, in order; the others
    // are gone; the entry page opens on it and is saved.
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    const QString liveNow = count(QStringLiteral("NOT ToDel"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(liveNow), 5000), liveNow);
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 2")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("ctrlclickrow 3")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("ctrlclickrow 4")), QStringLiteral("ok"));
    const QString merged = program.value(QStringLiteral("selectedrows"));
    // Two commas mean three selected IDs. The list is used below to find out which of the three
    // survives.
    ASSERT_EQ(merged.count(QLatin1Char(',')), 2) << merged.toStdString();
    // Run with rows selected, so totalsDiffer takes its other branch: the line and the bubble must
    // total these three documents alone, whatever their books.
    agree("three selected");
    // Pages and texts of the three together, counted before the merge, since afterwards they can
    // only be found under one ID.
    const QString pages =
        sqlite(archive, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID IN (%1)").arg(merged)).value(0);
    const QString texts =
        sqlite(archive, QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID IN (%1)").arg(merged)).value(0);
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 3")), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Merge Selected Documents into 1 Record")});
    const QString ask = program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_TRUE(ask.contains(QLatin1String("merge the 3 selected"))) << ask.toStdString();
    program.ask(QStringLiteral("grabtop ") + E2eProgram::shotFolder() + QStringLiteral("/37-merge-question.png"));
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok"));
    // "page" answers 2 while the entry page is open and 0 once the list is back, as the wait after
    // saving shows.
    EXPECT_EQ(program.waitFor(QStringLiteral("page"), is(QStringLiteral("2")), 5000), QStringLiteral("2"));
    const QStringList kept = sqlite(archive, QStringLiteral("SELECT ID FROM Item WHERE ID IN (%1)").arg(merged));
    ASSERT_EQ(kept.size(), 1) << kept.join(QLatin1Char(',')).toStdString();
    const QString survivor = kept[0];
    // Count, lowest, highest and number of different pages in one line. Five pages must give
    // "5|1|5|5": numbered from 1 without a gap. Pages that kept their old numbers would repeat
    // some, and the last figure would be lower than the first.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*), min(Page), max(Page), count(DISTINCT Page) FROM Scan "
                                             "WHERE ItemID=%1").arg(survivor)),
              QStringList{QStringLiteral("%1|1|%1|%1").arg(pages)});
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=%1").arg(survivor)),
              QStringList{texts});
    picture(QStringLiteral("38-merged-entry"));
    ASSERT_EQ(program.ask(QStringLiteral("click ButtonSave")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("page"), is(QStringLiteral("0")), 5000), QStringLiteral("0"));
    // Three records became one, so two fewer are live. This number is used again below, when all
    // the data is listed after the totals step.
    const QString fewer = QString::number(liveNow.toInt() - 2);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 5000), fewer);
    EXPECT_EQ(count(QStringLiteral("NOT ToDel")), fewer);
    // Counted a second time because saving the entry page writes the record again; it must not
    // lose or double the merged pages.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=%1").arg(survivor)), QStringList{pages});
    agree("merged");
    program.shot(QStringLiteral("39-merged"));

    // Tags given in the tag window: two documents selected, a tag switched
    // on, a new one added, Apply.
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 5")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("ctrlclickrow 6")), QStringLiteral("ok"));
    const QString given = program.value(QStringLiteral("selectedrows"));
    ASSERT_EQ(given.count(QLatin1Char(',')), 1) << given.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("menu Tags...")), QStringLiteral("ok"));
    const QString windowRows =
        program.waitFor(QStringLiteral("itemtexts ListTags"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    const int travail = int(QStringList(windowRows.split(QLatin1Char('|')))
                                .replaceInStrings(QStringLiteral("/"), QString())
                                .indexOf(QStringLiteral("Travail")));
    ASSERT_GE(travail, 0) << windowRows.toStdString();
    // How many of the two selected documents carry Travail already: "0", "1" or "2". It decides
    // how often the tag's switch is clicked.
    const QString tagsBefore =
        count(QStringLiteral("ID IN (%1) AND instr('</tags>' || Tags || '</tags>', '</tags>Travail</tags>') > 0")
                  .arg(given));
    // Switched on for both (a switch that is on for one of them goes off first).
    for (int click = 0; click < 2; ++click) {
        ASSERT_EQ(program.ask(QStringLiteral("itemselect ListTags %1").arg(travail)), QStringLiteral("ok"));
        // With "0" the switch starts off, and one click turns it on for both. With "1" or "2" the
        // first click turns it off and the second on, so the loop runs its full two passes.
        if (tagsBefore == QLatin1String("0"))
            break;
    }
    // And a new tag, named in its new row.
    ASSERT_EQ(program.ask(QStringLiteral("clickin WinTags ButtonAdd")), QStringLiteral("ok"));
    // "typed" still holds "ok" from the renaming above. Without clearing it the loop would not run
    // at all and the new tag would never be named.
    typed.clear();
    for (int i = 0; i < 50 && typed != QLatin1String("ok"); ++i) {
        QThread::msleep(50);
        typed = program.ask(QStringLiteral("edittext ListTags Receipts"));
    }
    ASSERT_EQ(typed, QStringLiteral("ok"));
    EXPECT_TRUE(program
                    .waitFor(QStringLiteral("itemtexts ListTags"),
                             [](const QString &v) { return v.contains(QLatin1String("Receipts")); }, 5000)
                    .contains(QLatin1String("Receipts")));
    program.ask(QStringLiteral("grabtop ") + E2eProgram::shotFolder() + QStringLiteral("/40-tag-window.png"));
    ASSERT_EQ(program.ask(QStringLiteral("clickin WinTags ButtonApply")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"),
                              [&](const QString &) {
                                  return count(QStringLiteral("ID IN (%1) AND instr('</tags>' || Tags || '</tags>', "
                                                              "'</tags>Travail</tags>') > 0")
                                                   .arg(given))
                                         == QLatin1String("2");
                              },
                              5000)
                  .isEmpty(),
              false);
    EXPECT_EQ(count(QStringLiteral("ID IN (%1) AND Search LIKE '%travail%'").arg(given)), QStringLiteral("2"));
    // Exactly two in the whole archive, and the next check finds two among the given IDs. Together
    // they show that the new tag went to the selected documents and to no others.
    EXPECT_EQ(tagged(QStringLiteral("Receipts")), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("ID IN (%1) AND instr('</tags>' || Tags || '</tags>', '</tags>Receipts</tags>') > 0")
                        .arg(given)),
              QStringLiteral("2"));
    program.waitFor(QStringLiteral("ping"),
                    [&](const QString &) { return captionRow(sourceNodes(program), QStringLiteral("Receipts")) >= 0; },
                    5000);
    EXPECT_GE(captionRow(sourceNodes(program), QStringLiteral("Receipts")), 0);
    ASSERT_EQ(program.ask(QStringLiteral("close WinTags")), QStringLiteral("ok"));
    agree("tags given");

    // Totals: the new book no longer adds up its amounts. Through the trash
    // and back, nothing stays selected, so the line totals the list.
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Add up the amounts of this folder"), QStringLiteral("No")});
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) {
                  return sqlite(archive, QStringLiteral("SELECT Total FROM Book WHERE Typ='%1'").arg(code)).value(0)
                         == QLatin1String("0");
              }, 5000).isEmpty(), false);
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("TR")))),
              QStringLiteral("ok"));
    // The empty list also tells that the records merged away were not put into the trash.
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(QStringLiteral("0")), 5000), QStringLiteral("0"));
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(fewer), 5000), fewer);
    // An empty selection sends totalsDiffer to the branch that leaves out books not totalled,
    // which is what this step is about. With rows selected, the book's setting would have no
    // influence on the sums.
    EXPECT_EQ(program.value(QStringLiteral("selectedrows")), QString());
    agree("book not totalled");
    program.shot(QStringLiteral("41-totals"));

    // The new book renamed in place, its documents moved back, then deleted.
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Rename")});
    // Cleared for the same reason as before the new tag: a leftover "ok" would skip the typing.
    typed.clear();
    for (int i = 0; i < 50 && typed != QLatin1String("ok"); ++i) {
        QThread::msleep(50);
        typed = program.ask(QStringLiteral("edittext ListDB Client work"));
    }
    ASSERT_EQ(typed, QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) {
                  return sqlite(archive, QStringLiteral("SELECT Name FROM Book WHERE Typ='%1'").arg(code)).value(0)
                         == QLatin1String("Client work");
              }, 5000).isEmpty(), false);
    nodes = sourceNodes(program);
    // The row is found by the book's code, which the renaming leaves as it was; only the caption
    // differs.
    EXPECT_EQ(nodes.value(nodeRow(nodes, code)).caption(), QStringLiteral("Client work"));
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    // Counted and not taken to be 2, since the merge worked on rows of all the data and may have
    // touched a document of this book.
    const QString inBook = count(QStringLiteral("NOT ToDel AND Typ='%1'").arg(code));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(inBook), 5000), inBook);
    // The right click selects the row it opens the menu for (two clicks on
    // one spot in quick succession would be a double click).
    for (int n = inBook.toInt(); n > 0; --n) {
        ASSERT_EQ(program.ask(QStringLiteral("rclickrow 0")), QStringLiteral("ok"));
        chooseFromMenu({QStringLiteral("Document Type"), QStringLiteral("Documents")});
        const QString less = QString::number(n - 1);
        ASSERT_EQ(program.waitFor(QStringLiteral("rows"), is(less), 5000), less);
    }
    agree("book emptied");
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListDB %1").arg(nodeRow(nodes, code))), QStringLiteral("ok"));
    chooseFromMenu({QStringLiteral("Delete This Folder")});
    const QString sure = program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_TRUE(sure.contains(QLatin1String("delete this folder"))) << sure.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), [&](const QString &) {
                  return sqlite(archive, QStringLiteral("SELECT count(*) FROM Book WHERE Typ='%1'").arg(code)).value(0)
                         == QLatin1String("0");
              }, 5000).isEmpty(), false);
    EXPECT_LT(nodeRow(sourceNodes(program), code), 0);
    // Looks at all records, trashed ones included: none may keep the code of a book that no longer
    // exists.
    EXPECT_EQ(count(QStringLiteral("Typ='%1'").arg(code)), QStringLiteral("0"));
    agree("book deleted");
    program.shot(QStringLiteral("42-book-deleted"));

    // A year of the date filter narrows all the data: the list, its totals
    // and the line follow the year's documents.
    nodes = sourceNodes(program);
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(nodeRow(nodes, QStringLiteral("DB")))),
              QStringLiteral("ok"));
    // The date filter's rows, of kind OF, are shown only once its folder, of kind OP, is open, so
    // the step waits for the first of them before it looks for the year.
    ASSERT_EQ(program.ask(QStringLiteral("itemdclick ListDB %1").arg(nodeRow(nodes, QStringLiteral("OP")))),
              QStringLiteral("ok"));
    program.waitFor(QStringLiteral("ping"),
                    [&](const QString &) { return nodeRow(sourceNodes(program), QStringLiteral("OF")) >= 0; }, 5000);
    nodes = sourceNodes(program);
    const int year = captionRow(nodes, QStringLiteral("Whole Year 2021"));
    ASSERT_GE(year, 0) << program.value(QStringLiteral("itemtexts ListDB")).toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("itemselect ListDB %1").arg(year)), QStringLiteral("ok"));
    const QString ofYear = count(QStringLiteral("NOT ToDel AND strftime('%Y', ItemDate)='2021'"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), is(ofYear), 5000), ofYear);
    // The year takes mark "2" and leaves mark "1" on the row of all the data. listedWhere needs
    // both marks to join the two conditions for the totals check.
    EXPECT_EQ(sourceNodes(program).value(year).mark(), QStringLiteral("2"));
    agree("a year");
    picture(QStringLiteral("43-year"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

} // namespace

namespace {

// Asked to quit by a signal (a log-out) while the tag window's question
// waits, its handler still below on the stack: the program ends normally,
// writes its settings, and the unanswered question deletes nothing.
TEST(OrganisingTest, QuitBySignalWhileATagQuestionWaits)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(10, 50, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const QString settings = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    // The size before the program runs, to be compared after it has ended. A file that does not
    // exist yet has the size 0.
    const qint64 settingsSize = QFileInfo(settings).size();
    // All tag texts joined into one string: a tag removed from any document changes it, so a
    // single comparison covers the whole archive.
    const QString tags = sqlite(archive, QStringLiteral("SELECT group_concat(Tags, '|') FROM Item")).value(0);

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    // Any document will do here, since the tag window only needs one selected; the exact number of
    // rows is not checked.
    ASSERT_TRUE(program
                    .waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000)
                    .toInt() > 0)
        << program.errors().toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("menu Tags...")), QStringLiteral("ok"));
    ASSERT_FALSE(
        program.waitFor(QStringLiteral("itemtexts ListTags"), [](const QString &v) { return !v.isEmpty(); }, 5000)
            .isEmpty());
    // Which tag stands in the first row does not matter, as the deletion is asked for and never
    // confirmed.
    ASSERT_EQ(program.ask(QStringLiteral("itemrclick ListTags 0")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000).isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Delete This TAG...")), QStringLiteral("ok"));
    // From here on the question stays open on purpose. No answer is sent before quit(), so the
    // program has to end with the dialog still waiting.
    ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000).isEmpty());

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    // Read after the program has ended, so a deletion made while it was closing down would be seen
    // as well.
    EXPECT_EQ(sqlite(archive, QStringLiteral("SELECT group_concat(Tags, '|') FROM Item")).value(0), tags);
    // A new QFileInfo is made because an object may keep the size it has read once. The file must
    // have grown, which shows that the settings were written on the way out.
    EXPECT_GT(QFileInfo(settings).size(), settingsSize);
}

} // namespace
