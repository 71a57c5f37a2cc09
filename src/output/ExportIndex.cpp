#include "output/ExportIndex.h"

#include "app/KtDate.h"
#include "output/ContractState.h"
#include "output/ExportNames.h"
#include "output/ExportTexts.h"
#include "texts/Languages.h"

#include <QIODevice>
#include <QLocale>

namespace ExportIndex {

namespace {

// Collects the output and hands it to the device in large pieces; the first
// failed write is kept.
class Sink
{
public:
    explicit Sink(QIODevice &out) : m_out(out) {}
    ~Sink() { flush(); }
    void add(const QString &text)
    {
        m_buffer += text.toUtf8();
        if (m_buffer.size() >= 64 * 1024)
            flush();
    }
    void line(const QString &text)
    {
        add(text);
        m_buffer += '\n';
    }
    bool flush()
    {
        if (!m_failed && !m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }
    Result end(Result result)
    {
        return flush() ? result : Result::Failed;
    }

private:
    QIODevice &m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};

QString textField(QString value)
{
    for (QChar &c : value) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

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
           + QLocale::system().toString(now.time(), QLocale::ShortFormat);
}

Result writeText(QIODevice &out, const Input &in, const std::function<bool()> &cancelled)
{
    Sink sink(out);
    const Headings &h = in.headings;
    auto line = [&](QStringList fields) {
        for (QString &f : fields)
            f = textField(f);
        sink.line(fields.join(u'\t'));
    };
    line({h.typeDoc, h.company, h.reference, h.category, h.date, h.date2, h.amount, h.warrantyEnd, h.contracts,
          h.folderExport, h.fileName});
    for (const ExportRow &row : in.rows) {
        if (cancelled && cancelled())
            return sink.end(Result::Cancelled);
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
    sink.add(QString(head).replace(QStringLiteral("$date$"), in.stamp.toHtmlEscaped()));
    const Headings &h = in.headings;
    for (const QString *text : {&h.company, &h.reference, &h.category, &h.date, &h.date2, &h.amount,
                                &h.warrantyEnd, &h.contracts, &h.folderExport, &h.fileName})
        sink.line(QStringLiteral("      <td><b>") + text->toHtmlEscaped() + QStringLiteral("</b></td>"));
    sink.line(QStringLiteral("    </tr>"));
    sink.line(QStringLiteral("  </thead>"));
    sink.line(QStringLiteral("<tbody>"));
    auto cell = [&](const QString &text) {
        sink.line(QStringLiteral("      <td>") + text.toHtmlEscaped() + QStringLiteral("</td>"));
    };
    for (const ExportRow &row : in.rows) {
        if (cancelled && cancelled())
            return sink.end(Result::Cancelled);
        sink.line(QStringLiteral("     <tr>"));
        for (const QString &text : {row.company, row.reference, row.category, row.date, row.date2})
            cell(text);
        cell(amountField(row));
        cell(row.warrantyEnd);
        cell(contractField(row));
        cell(in.layout == LayoutAllInOne ? QStringLiteral("/") : ExportNames::folderName(row, in.layout));
        cell(in.fileNames.value(row.listRow));
    }
    for (const char *closing : {"    </tr>", "  </tbody>", "</table>", "</body>", "</html>"})
        sink.line(QLatin1String(closing));
    return sink.end(Result::Written);
}

} // namespace ExportIndex
