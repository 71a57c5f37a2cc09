// Main window methods of the filing folder: reading stored page files, and
// the ticked pages a Save asks the PDF worker for before it goes on.

#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include "app/KtMsgDialog.h"
#include "controls/ListBox.h"
#include "filing/PageListPart.h"
#include "filing/ScanFiles.h"
#include "filing/FilingTexts.h"
#include "texts/SharedTexts.h"

#include <QFileInfo>

QByteArray EntryFormPart::SubOpenScanPreview(const QString &path, bool warn)
{
    bool ok = false;
    QByteArray data = ScanFiles::preview(path, &ok);
    if (!ok && warn)
        KtMsgDialog::Warning(Languages::Cons_PreviewError(), Languages::Cons_PreviewError1());
    return data;
}

QByteArray EntryFormPart::SubOpenScan(const QString &path)
{
    // A file that is not there simply gives no content.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QByteArray();
    bool ok = false;
    QString stage;
    int code = 0;
    QByteArray data = ScanFiles::readWhole(path, &ok, &stage, &code);
    if (!ok)
        KtMsgDialog::Warning(Languages::Cons_Error() + QLatin1Char(' ') + QFileInfo(path).fileName(),
                             QStringLiteral("OpenScanFile.%1 error: %2").arg(stage).arg(code));
    return data;
}

QStringList EntryFormPart::tickedPdfsNotInHand() const
{
    QStringList paths;
    ListBox *list = pageList()->ListScan;
    for (int row = 0; list && row < list->ListCount(); ++row) {
        const QString path = list->Cell(row, 1);
        if (list->CellCheck(row, 0) && !m_pagesInHand.contains(path) && !paths.contains(path)
            && QFileInfo(path).isFile() && ScanFiles::isPdf(path))
            paths << path;
    }
    return paths;
}

void EntryFormPart::askTickedPdfs()
{
    const quint64 round = m_saveRound;
    for (const QString &path : tickedPdfsNotInHand()) {
        if (m_pagesAsked.contains(path))
            continue;
        // Its text extracted and its thumbnail made already: nothing to ask.
        const bool withText = m_state.DicScanPath.value(path).isEmpty();
        if (!withText) {
            if (const std::optional<QByteArray> made = ScanFiles::madeThumbnail(path)) {
                m_pagesInHand.insert(path, ScanFiles::FirstPage{*made, true, QString()});
                continue;
            }
        }
        m_pagesAsked.insert(path);
        ScanFiles::firstPageLater(
            path, withText, this,
            [this, path, round](const ScanFiles::FirstPage &page) {
                if (round != m_saveRound)
                    return;
                m_pagesAsked.remove(path);
                m_pagesInHand.insert(path, page);
                // Pages ticked meanwhile are asked for in turn.
                if (m_pagesAsked.isEmpty())
                    askTickedPdfs();
            },
            true);
    }
    if (m_pagesAsked.isEmpty())
        saveWithPagesInHand();
    else
        restWhileSaving(true);
}

ScanFiles::FirstPage EntryFormPart::SubTickedFirstPage(const QString &path, bool withText)
{
    if (const auto inHand = m_pagesInHand.constFind(path); inHand != m_pagesInHand.cend())
        return *inHand;
    ScanFiles::FirstPage page;
    page.thumbnail = ScanFiles::preview(path, &page.ok, withText ? &page.text : nullptr);
    return page;
}
