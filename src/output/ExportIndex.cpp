/*
 * Turns the rows of an export into a tab-separated text or an HTML table, both built line by line
 * in a Sink that buffers UTF-16 and writes UTF-8 to the device. Both writers put out headings
 * first, ask for cancellation before each row, and leave through Sink::end, which flushes the rest
 * and decides the result. They share the amount and contract fields, while the HTML table leaves
 * out the text index's first column.
 */
#include "output/ExportIndex.h"

#include "app/KtDate.h"
#include "doclist/ContractState.h"
#include "output/ExportNames.h"
#include "output/ExportTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QIODevice>
#include <QLocale>

#include <string>

namespace ExportIndex {

namespace {

// Collects the output and hands it to the device in large pieces; the first
// failed write is kept. The piece is a plain buffer of UTF-16 units: each of
// the many small additions is a copy at its end.
class Sink
{
public:
    // The spare 1024 units are for the line that crosses the limit, since flushing waits for a
    // line's end; a longer line merely makes the buffer grow.
    explicit Sink(QIODevice &out) : m_out(out) { m_text.reserve(Chunk + 1024); }
    ~Sink() { flush(); }
    void add(QStringView text) { m_text.append(text.utf16(), size_t(text.size())); }
    // Text from data, escaped for HTML.
    void addEscaped(const QString &text)
    {
        // These four are the characters toHtmlEscaped replaces, so text without them is added as
        // it is, with no new string made.
        for (QChar c : text) {
            if (c == u'<' || c == u'>' || c == u'&' || c == u'"') {
                add(text.toHtmlEscaped());
                return;
            }
        }
        add(text);
    }
    // Text from data with TAB, CR and LF as blanks.
    void addField(const QString &text)
    {
        // Only the stretch just added is changed; the tabs and line ends already in the buffer are
        // the file's own separators.
        const size_t from = m_text.size();
        add(text);
        for (size_t i = from; i < m_text.size(); ++i) {
            const char16_t c = m_text[i];
            if (c == u'\t' || c == u'\r' || c == u'\n')
                m_text[i] = u' ';
        }
    }
    void endLine()
    {
        m_text += u'\n';
        // Flushing only between lines keeps a surrogate pair within one conversion; split over two
        // pieces, its halves would not convert to the right character.
        if (m_text.size() >= Chunk)
            flush();
    }
    bool flush()
    {
        // After a failure nothing more is written, but the text is still dropped, so the buffer
        // does not grow during the remaining rows.
        if (!m_failed && !m_text.empty()) {
            const QByteArray bytes = QStringView(m_text.data(), qsizetype(m_text.size())).toUtf8();
            // A short write counts as a failure too, not only an error return of -1.
            if (m_out.write(bytes) != bytes.size())
                m_failed = true;
        }
        m_text.clear(); // keeps the buffer for the next piece
        return !m_failed;
    }
    // A failed write outranks the given result, so even a cancelled run reports Failed. The
    // destructor flushes too but cannot report, hence this explicit call on each way out.
    Result end(Result result) { return flush() ? result : Result::Failed; }

private:
    static constexpr size_t Chunk = 32 * 1024;
    QIODevice &m_out;
    std::u16string m_text;
    bool m_failed = false;
};

QString amountField(const ExportRow &row)
{
    return row.currency + QStringLiteral("  ") + row.amount;
}

QString contractField(const ExportRow &row)
{
    return ContractState(row.contractDate, row.contractKind);
}

} // namespace

Headings Headings::withCaptions(const QString &company, const QString &reference, const QString &category,
                                const QString &date, const QString &date2)
{
    // Filled by position, so the order must match the members of Headings; as all are QString, the
    // compiler would not notice two that are swapped.
    return {Languages::Cons_TypeDoc(),      company,
            reference,                      category,
            date,                           date2,
            Languages::Cons_Amount(),       Languages::Cons_WarrantyEnd(),
            Languages::Cons_Contracts(),    WinExportTexts::Cons_FolderExport(),
            WinExportTexts::Cons_FileName()};
}

QString stampText(const QDateTime &now, bool use4Digits)
{
    return KtDate::AutoDate(now.date(), use4Digits) + QStringLiteral(" : ")
           + QLocale().toString(now.time(), QLocale::ShortFormat);
}

Result writeText(QIODevice &out, const Input &in, const std::function<bool()> &cancelled)
{
    Sink sink(out);
    auto line = [&](std::initializer_list<QString> fields) {
        bool first = true;
        for (const QString &f : fields) {
            if (!first)
                sink.add(u"\t");
            first = false;
            sink.addField(f);
        }
        sink.endLine();
    };
    const Headings &h = in.headings;
    line({h.typeDoc, h.company, h.reference, h.category, h.date, h.date2, h.amount, h.warrantyEnd, h.contracts,
          h.folderExport, h.fileName});
    for (const ExportRow &row : in.rows) {
        // An empty function means the run cannot be cancelled. Lines already added still reach the
        // device, because end flushes them.
        if (cancelled && cancelled())
            return sink.end(Result::Cancelled);
        // The order must follow the heading line above. A row without an entry in fileNames gets
        // an empty last field.
        line({row.bookCode, row.company, row.reference, row.category, row.date, row.date2, amountField(row),
              row.warrantyEnd, contractField(row), ExportNames::folderName(row, in.layout),
              in.fileNames.value(row.listRow)});
    }
    return sink.end(Result::Written);
}

Result writeHtml(QIODevice &out, const Input &in, const std::function<bool()> &cancelled)
{
    Sink sink(out);
    const QString head = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"\r"
        "       \"http://www.w3.org/TR/html4/strict.dtd\">\r"
        "<html>\r"
        "<head>\r"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r"
        "<title>Tervox Vellumry export</title>\r"
        "</head>\r"
        "<body>\r"
        "\r"
        "<h1>Tervox Vellumry export: $date$</h1>\r"
        "\r"
        "<table border=\"1\" rules=\"groups\" width=\"100%\">\r"
        "  <thead>\r"
        "    <tr>\r");
    // The head ends its lines with CR and bypasses endLine, so the first LF follows the first
    // heading cell. The stamp is escaped before it goes in.
    sink.add(QString(head).replace(QStringLiteral("$date$"), in.stamp.toHtmlEscaped()));
    auto line = [&](QStringView text) {
        sink.add(text);
        sink.endLine();
    };
    const Headings &h = in.headings;
    // typeDoc is left out here just as bookCode is in the rows below, so both have ten columns;
    // adding one means changing both places.
    for (const QString *text : {&h.company, &h.reference, &h.category, &h.date, &h.date2, &h.amount,
                                &h.warrantyEnd, &h.contracts, &h.folderExport, &h.fileName}) {
        sink.add(u"      <td><b>");
        sink.addEscaped(*text);
        line(u"</b></td>");
    }
    line(u"    </tr>");
    line(u"  </thead>");
    line(u"<tbody>");
    auto cell = [&](const QString &text) {
        sink.add(u"      <td>");
        sink.addEscaped(text);
        line(u"</td>");
    };
    for (const ExportRow &row : in.rows) {
        if (cancelled && cancelled())
            return sink.end(Result::Cancelled);
        // HTML 4.01 lets a row's end tag be omitted: the start of the next row ends this one, and
        // the closing lines end the last.
        line(u"     <tr>");
        for (const QString &text : {row.company, row.reference, row.category, row.date, row.date2})
            cell(text);
        cell(amountField(row));
        cell(row.warrantyEnd);
        cell(contractField(row));
        // folderName gives an empty text for the all-in-one layout; the table shows a slash
        // instead, while the text index leaves that field empty.
        cell(in.layout == LayoutAllInOne ? QStringLiteral("/") : ExportNames::folderName(row, in.layout));
        cell(in.fileNames.value(row.listRow));
    }
    for (const char16_t *closing : {u"    </tr>", u"  </tbody>", u"</table>", u"</body>", u"</html>"})
        line(closing);
    return sink.end(Result::Written);
}

} // namespace ExportIndex
