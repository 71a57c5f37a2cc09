// Main window methods of the filing folder: reading stored page files, and
// the ticked pages (PDFs and pictures) a Save asks the PDF worker for
// before it goes on.

#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include "app/KtMsgDialog.h"
#include "filing/PageListPart.h"
#include "filing/ScanFiles.h"
#include "filing/FilingTexts.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "viewer/WebPictures.h"

#include <QFileInfo>

QByteArray EntryFormPart::SubOpenScanPreview(const QString &path, bool warn)
{
    bool ok = false;
    PdfJob::Answer::Failure failure = PdfJob::Answer::Failure::None;
    QByteArray data = ScanFiles::preview(path, &ok, nullptr, &failure);
    if (!ok && warn) {
        // The worker's failure says nothing of the file: its cause is told.
        if (failure != PdfJob::Answer::Failure::None)
            warnPdfNotRead(path, failure, false);
        else
            KtMsgDialog::Warning(Languages::Cons_PreviewError(), Languages::Cons_PreviewError1());
    }
    return data;
}

void EntryFormPart::warnPdfNotRead(const QString &path, PdfJob::Answer::Failure failure, bool filedWithoutText) const
{
    QString text;
    if (failure == PdfJob::Answer::Failure::NoWorker) {
        if (!WebPictures::tellMissingWorker())
            return;
        KtMsgDialog::Warning(WebPictures::missingWorkerTitle(), WebPictures::missingWorkerText());
        return;
    }
    text = WebPictures::pdfFailureText(failure);
    if (text.isEmpty())
        return;
    if (filedWithoutText)
        text += QStringLiteral("\n\n")
                + Languages::lookup(QStringLiteral("Filing.Cons_PdfTextLater"),
                                    QStringLiteral("La page est classée sans son texte ; il sera relu à la "
                                                   "prochaine maintenance de l’archive (Préférences)."));
    const QString title =
        Languages::lookup(QStringLiteral("Filing.Cons_PdfNotRead"), QStringLiteral("Ce fichier PDF n’a pas pu être lu :"));
    KtMsgDialog::Warning(title + QLatin1Char(' ') + QFileInfo(path).fileName(), text);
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

QStringList EntryFormPart::tickedPagesNotInHand() const
{
    QStringList paths;
    for (const PageListPart::Page &page : m_links.tickedPages()) {
        // A picture too: the worker decodes its thumbnail, which the
        // window's thread never waits for.
        if (!m_pagesInHand.contains(page.path) && !paths.contains(page.path) && QFileInfo(page.path).isFile())
            paths << page.path;
    }
    return paths;
}

void EntryFormPart::askTickedPages()
{
    const quint64 round = m_saveRound;
    for (const QString &path : tickedPagesNotInHand()) {
        if (m_pagesAsked.contains(path))
            continue;
        // Its text extracted (a picture has none) and its thumbnail made
        // already: nothing to ask.
        const bool withText = ScanFiles::isPdf(path) && m_state.DicScanPath.value(path).isEmpty();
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
                    askTickedPages();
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
    page.thumbnail = ScanFiles::preview(path, &page.ok, withText ? &page.text : nullptr, &page.failure);
    return page;
}
