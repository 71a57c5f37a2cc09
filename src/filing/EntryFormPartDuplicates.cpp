// Main window method that looks, before a new document is filed, for
// stored documents that seem to be the same one: same company, reference,
// date and amount, or a page of the same extracted text.


#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceRow.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "filing/FilingRecord.h"
#include "filing/PageListPart.h"
#include "store/StoreText.h"
#include "texts/SharedTexts.h"


bool EntryFormPart::SubCheckBeforeAdd()
{
    if (!m_state.db.isOpen())
        return true;
    // Made once, when the first document is filed: the check stays quick on large archives.
    FilingRecord::ensureDuplicateIndexes(m_state.db);
    std::optional<QDate> date;
    if (InvoiceDate && InvoiceDate->isValid())
        date = InvoiceDate->date();
    QList<qint64> found = FilingRecord::sameData(m_state.db, FieldCompany->text(), FieldReference->text(), date,
                                                 KtFormat::KtFormat(FieldAmount->text()).toDouble());
    // The selected page's text, when it says enough to tell documents apart.
    const PageListPart::Page chosen = m_links.chosenPage();
    const QString text = m_state.DicScanPath.value(chosen.path);
    if (chosen.row >= 0 && text.size() > 128) {
        for (const qint64 id : FilingRecord::sameText(m_state.db, StoreText::clear(text, true)))
            if (!found.contains(id))
                found << id;
    }
    if (found.isEmpty())
        return true;

    const QString answer = KtMsgDialog::AskDuplicate(Languages::Cons_Duplicate(), Languages::Cons_DuplicateInfo());
    if (answer == QLatin1String("display")) {
        const bool typed = !FieldCategory->Text().isEmpty() || !m_links.tagsText().isEmpty()
                           || !FieldCompany->text().isEmpty() || !FieldReference->text().isEmpty()
                           || !FieldDate->Text().isEmpty() || !FieldAmount->text().isEmpty();
        if (chosen.row >= 0 && typed)
            SubUpdateFieldMemo();
        SqlFilter condition;
        QStringList terms;
        for (const qint64 id : std::as_const(found)) {
            terms << QStringLiteral("ID=?");
            condition.values << id;
        }
        condition.sql = QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
        m_links.readDuplicates(condition);
        m_links.forgetDroppedPages();
        m_links.showPage(0);
        return false;
    }
    // Only Yes files; a box closed without an answer files nothing.
    return answer == QLatin1String("yes");
}
