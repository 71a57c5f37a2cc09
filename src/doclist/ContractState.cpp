/*
 * Picks the contract wording by exact text comparison of the kind, so a kind such as "01" falls
 * through to the empty text like an unknown one.
 */
#include "doclist/ContractState.h"

#include "doclist/DocListTexts.h"
#include "texts/SharedTexts.h"

QString ContractState(const QString &contractDate, const QString &kind)
{
    if (contractDate.isEmpty())
        return QString();
    if (kind == u"1")
        return Languages::Cons_Ongoing();
    if (kind == u"2")
        return Languages::Cons_OngoingUntil() + u' ' + contractDate;
    if (kind == u"3")
        return Languages::Cons_ToCancel() + u' ' + contractDate;
    if (kind == u"4")
        return Languages::Cons_Expired();
    return QString();
}
