// The output part: the temporary output folders, sharing and mailing,
// printing, and dragging documents out of the list.

#include "output/OutputPart.h"

#include "app/App.h"
#include "app/DesktopOpen.h"
#include "app/DocumentId.h"
#include "app/KtDate.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "output/CancelKeyWatch.h"
#include "output/DragPictures.h"
#include "output/ListingPage.h"
#include "output/OutputFolders.h"
#include "output/OutputOpen.h"
#include "output/ShareCommands.h"
#include "output/ShareMenu.h"
#include "output/ShowInFileManager.h"
#include "output/StoredFiles.h"
#include "output/WinExport.h"
#include "output/WinPrint.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "texts/SharedTexts.h"

#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

// Empty when there is no caches folder, as a bare name would otherwise be resolved against the
// current folder. The emptying functions do nothing for an empty path.
QString cachesChild(const QString &name)
{
    return App::CachesPath.isEmpty() ? QString() : QDir(App::CachesPath).filePath(name);
}

// Writes the listing page and opens it.
void showListing(const QString &path, const QString &html)
{
    QString error;
    if (!ListingPage::writeFile(path, html, &error)) {
        KtMsgDialog::Warning(Languages::Cons_Error(), QDir::toNativeSeparators(path) + QLatin1Char('\n') + error);
        return;
    }
    // The page is already saved here, so a failure to open it leaves the file in place. With a
    // known reason DesktopOpen words the message; without one the path alone is shown.
    QString why;
    if (OutputOpen::openUrl(QUrl::fromLocalFile(path), &why))
        return;
    if (!why.isEmpty())
        DesktopOpen::tell(path, why);
    else
        KtMsgDialog::Warning(Languages::Cons_Error(), QDir::toNativeSeparators(path));
}

void tellWriteError(const StoredFiles::WriteError &error)
{
    KtMsgDialog::Warning(Languages::Cons_Error(), error.path + QLatin1Char('\n') + error.message);
}

// Hands one file to the mail program chosen in the preferences; a program
// that fails is told with what it wrote.
void mailWithClient(int mailClient, const QString &file)
{
    QString output;
    if (!MailHandOff::run(MailHandOff::command(false, mailClient, file, Languages::Cons_EmailSubject()), &output))
        KtMsgDialog::Warning(output, Languages::Cons_MailError());
}

// Documents a drag writes out at most; more drag only the advice picture.
constexpr int DragLimit = 64;

// The document IDs of the selected rows, top to bottom.
// The cells of a list row the printed list shows.
ListingPage::DocumentRow listingRow(const DocumentListRows &list, int row)
{
    // The numbers are columns of the document list and must match its layout; they are not the
    // order of the printed columns. The amount is taken as displayed, and ListingPage parses it
    // again for the totals.
    ListingPage::DocumentRow r;
    r.company = list.cell(row, 1);
    r.reference = list.cell(row, 2);
    r.category = list.cell(row, 3);
    r.date = list.cell(row, 4);
    r.date2 = list.cell(row, 5);
    r.amount = list.cell(row, 6);
    r.warrantyEnd = list.cell(row, 7);
    r.contractDate = list.cell(row, 8);
    r.currency = list.cell(row, 12);
    r.contractKind = list.cell(row, 14);
    r.tags = list.cell(row, 17);
    return r;
}

} // namespace

OutputPart::OutputPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

// Also creates the folder when it is missing. The print window gets this as its delPrint callback.
void OutputPart::SubDelPrint()
{
    OutputFolders::emptyFolder(cachesChild(QString::fromUtf16(OutputFolders::PrintFolder)));
}

// withArchives also deletes the zip files directly in the caches folder, where SubShareWritten()
// builds its archive before moving it. It must be false while such a fresh archive still waits
// there.
void OutputPart::SubDelVellumryFiles(bool withArchives)
{
    if (App::CachesPath.isEmpty())
        return;
    if (withArchives)
        OutputFolders::removeZipFiles(App::CachesPath);
    OutputFolders::emptyFolder(cachesChild(QString::fromUtf16(OutputFolders::ShareFolder)));
}

void OutputPart::SubDelFolder(const QString &folder)
{
    OutputFolders::emptyFolder(folder);
}

void OutputPart::ButtonShare_Action(MenuButton *button)
{
    // The button raises its action also while disabled.
    if (!button || !button->isEnabled())
        return;
    QWidget *window = m_links.window;
    // The menu opens 10 pixels left of the button's left edge and 40 below its top. mapTo() needs
    // the window to be an ancestor of the button.
    shareMenuAt(window->mapToGlobal(button->mapTo(window, QPoint(-10, 40))));
}

void OutputPart::shareMenuAt(const QPoint &at)
{
    QMenu menu(m_links.window);
    ShareMenu::build(menu, MailHandOff::offered(m_state.UseSystemShare, m_state.MailClient));
    // An empty tag, as when nothing was chosen, ends here, before SubShare() empties the folders.
    // The selection is read only after the menu has closed.
    const QString tag = ShareMenu::tagOf(m_links.popUp(menu, at));
    if (tag.isEmpty())
        return;
    SubShare(tag, m_links.documents.selectedIds());
}

void OutputPart::ButtonPrint_Action(MenuButton *button)
{
    // The button raises its action also while disabled (no row selected).
    if (button && !button->isEnabled())
        return;
    // Unlike the share command, a null button goes on to print. The context carries pointers into
    // m_state and a callback to this object, so both must outlive the window, which is a local and
    // ends with this call.
    WinPrint::Context context;
    context.documentIds = m_links.documents.selectedIds();
    context.db = &m_state.db;
    context.autoFitToPrint = &m_state.AutoFitToPrint;
    context.appPath = App::AppPath;
    context.printFolder = cachesChild(QString::fromUtf16(OutputFolders::PrintFolder));
    context.delPrint = [this]() { SubDelPrint(); };
    context.hideMe = m_links.hideMe;
    WinPrint window(std::move(context), m_links.window);
    KtModule::KtShowWithinMain(&window, true);
}

void OutputPart::SubPrintList()
{
    if (App::CachesPath.isEmpty())
        return;
    const QString path = cachesChild(QString::fromUtf16(OutputFolders::ListingFile));
    // A page the user locked stays as it is.
    if (QFileInfo(path).exists() && !QFileInfo(path).isWritable())
        return;
    // Every row of the list, not the part loaded so far.
    m_links.readWholeList();

    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    ListingPage::Page page;
    page.databaseName = ListingPage::databaseName(m_state.LastOpenDB);
    QList<ListingPage::SourceRow> sources;
    // The braces fill ListingPage::SourceRow by position: caption, kind, mark, menu. Swapped cells
    // would still compile, as all four are strings.
    for (const SourceRow &row : m_links.sourceRows())
        sources.append({row.cell(SourceRow::Caption), row.cell(SourceRow::NodeKind),
                        row.cell(SourceRow::FilterMark), row.cell(SourceRow::MenuKind)});
    page.criteria = ListingPage::criteria(sources, m_links.searchText());
    page.date = KtDate::AutoDate(now.date(), m_state.Use4Digits);
    page.time = QLocale().toString(now.time(), QLocale::ShortFormat);
    page.company = m_state.Var_Company;
    page.reference = m_state.Var_Reference;
    page.category = m_state.Var_Category;
    page.dateCaption = m_state.Var_Date;
    page.date2Caption = m_state.Var_Date2;
    const DocumentListRows &list = m_links.documents;
    // Counted after readWholeList(), since rows loaded later would be left out of the page.
    const int rows = list.rowCount();
    for (int row = 0; row < rows; ++row)
        page.rows.append(listingRow(list, row));

    // The page is made behind the window; the cancel key gives it up.
    const QFuture<QString> making = Behind::run([page](QPromise<QString> &promise) {
        // The work holds its own copy of the page, so later changes to the list do not reach it. A
        // cancelled page adds no result, which makes follow() skip showListing().
        if (const std::optional<QString> html = ListingPage::html(page, [&promise]() { return promise.isCanceled(); }))
            promise.addResult(*html);
    });
    follow(making, [path](const QString &html) { showListing(path, html); });
}

// Ties work behind the window to its last step: counts it as running, lets the cancel key reach it
// and calls done with its result once it has ended. A work that has something to tell, an error
// included, must therefore add a result, as one without a result ends silently.
template <typename T, typename Done>
void OutputPart::follow(const QFuture<T> &work, Done done)
{
    ++m_working;
    CancelKeyWatch::until(work);
    Behind::ended(work, this, [this, done = std::move(done)](const QFuture<T> &ended) mutable {
        // Nothing follows work the cancel key gave up.
        if (ended.resultCount() > 0)
            done(ended.result());
        // Lowered only after done has returned, so busy() stays true while done shows a message or
        // opens a file. With two works running, the first to end brings the count from 2 to 1 and
        // emits nothing; the second brings it to 0 and emits workEnded().
        if (--m_working == 0)
            emit workEnded();
    });
}

// The export window keeps its own account of running work, so m_working alone would miss an
// export.
bool OutputPart::busy() const
{
    return m_working > 0 || WinExport::busy();
}

// The system share counterpart of mailWithClient(), which passes false where this passes true to
// MailHandOff::command().
void OutputPart::SubSendEmail(const QString &file)
{
    QString output;
    if (!MailHandOff::run(MailHandOff::command(true, m_state.MailClient, file, Languages::Cons_EmailSubject()), &output))
        KtMsgDialog::Warning(output, Languages::Cons_MailError());
}

// Clears what an earlier command left, writes the documents' files into the share folder and hands
// their paths to SubShareWritten(). The clearing comes first because the zip step takes the whole
// folder: a leftover file would be shared too.
void OutputPart::SubShare(const QString &tag, const QStringList &documentIds)
{
    if (App::CachesPath.isEmpty())
        return;
    SubDelVellumryFiles(true);
    const QString share = cachesChild(QString::fromUtf16(OutputFolders::ShareFolder));
    // Without an open archive the command still goes on with no files: "ShowDoc" shows the folder,
    // while "Email" does nothing.
    if (!m_state.db.isOpen()) {
        SubShareWritten(tag, share, {});
        return;
    }
    // The files are written behind the window through a connection of the
    // work's own; the cancel key gives the command up.
    struct Written
    {
        // On failure only error is set and the paths stay empty, so the receiver looks at error
        // first.
        QStringList paths;
        std::optional<StoredFiles::WriteError> error;
    };
    // Captures the archive's path, not m_state.db, and copies of the rest, so the work touches
    // nothing of the window's. A QSqlDatabase-like connection belongs to the thread that opened
    // it.
    const QFuture<Written> writing =
        Behind::run([archive = m_state.db.path(), share, documentIds](QPromise<Written> &promise) {
            Written out;
            Database db;
            if (!db.open(archive, Database::Mode::ReadOnly)) {
                out.error = StoredFiles::WriteError{archive, db.errorMessage()};
                promise.addResult(out);
                return;
            }
            StoredFileWriter writer(db, share, StoredFileWriter::Scheme::Named);
            for (const QString &cell : documentIds) {
                // Returns without a result, so nothing is shown or mailed. Files written up to
                // here stay until the folder is next emptied.
                if (promise.isCanceled())
                    return;
                const std::optional<qint64> id = DocumentId::read(cell);
                // A cell that holds no ID is passed over; the first file that cannot be written
                // ends the whole command, so a partial set is never shared.
                if (id && writer.writeDocument(*id) == StoredFileWriter::Outcome::WriteFailed) {
                    out.error = writer.error();
                    promise.addResult(out);
                    return;
                }
            }
            out.paths = writer.paths();
            promise.addResult(out);
        });
    follow(writing, [this, tag, share](const Written &written) {
        if (written.error)
            tellWriteError(*written.error);
        else
            SubShareWritten(tag, share, written.paths);
    });
}

// Last step of sharing, chosen by tag and number of files. "ShowDoc" shows the files as they are,
// "Email" with one file mails that file itself, and "ShowZip" or "Email" with two or more files
// packs the share folder into an archive first.
void OutputPart::SubShareWritten(const QString &tag, const QString &share, const QStringList &written)
{
    if (tag == u"ShowDoc") {
        ShowInFileManager::showItems(written, share);
        return;
    }
    if (tag == u"Email" && written.size() == 1) {
        if (m_state.UseSystemShare)
            SubSendEmail(written.first());
        else
            mailWithClient(m_state.MailClient, written.first());
        return;
    }
    // "Email" without any file ends here, as does an unknown tag; "ShowZip" passes whatever the
    // number of files.
    if (tag != u"ShowZip" && !(tag == u"Email" && written.size() > 1))
        return;

    // The archive is built in the caches folder, outside the folder being packed, so that it does
    // not become part of its own contents.
    const QString archive = ShareArchive::archivePath(App::CachesPath, written.size());
    const CommandResult zipped = ShareArchive::zip(archive, share);
    if (!zipped.ok()) {
        // Prefers what the zip program itself wrote; errorString fills in when it wrote nothing.
        QString output = QString::fromUtf8(zipped.output + zipped.errorOutput).trimmed();
        if (output.isEmpty())
            output = zipped.errorString;
        KtMsgDialog::Warning(Languages::Cons_Error(), output);
        return;
    }
    // The loose files are packed by now and make room for the archive. The order is fixed:
    // emptying before zipping would pack nothing, and emptying after the move would delete the
    // archive. False spares the archive, still in the caches folder.
    SubDelVellumryFiles(false);
    const QString moved = QDir(share).filePath(QFileInfo(archive).fileName());
    // Nothing is shown or mailed from where the archive is not.
    QString notMoved;
    if (!ShareArchive::moveToShareFolder(archive, moved, &notMoved)) {
        KtMsgDialog::Warning(Languages::Cons_Error(), notMoved);
        return;
    }
    if (tag == u"ShowZip") {
        ShowInFileManager::showItems({moved}, share);
        return;
    }
    if (!QFileInfo(moved).isFile()) {
        KtMsgDialog::Warning(Languages::Cons_Error(), QStringLiteral("No Zip file in App.CachesPath.Child(VellumryFiles)!"));
        return;
    }
    if (m_state.UseSystemShare)
        SubSendEmail(moved);
    else
        mailWithClient(m_state.MailClient, moved);
}

// Writes the selected documents into the drag folder and starts a drag that carries them as a URL.
// The files are written within this call, not behind the window, because they must exist before
// the drag starts.
void OutputPart::KtListItems_DragDocument(KtListBox *list, int x, int y)
{
    // Every way out of the drag clears the flag and gives the list its
    // arrow back.
    SelfDraged = true;
    struct Done
    {
        OutputPart *part;
        KtListBox *list;
        ~Done()
        {
            // The guard object already exists when a null list is turned away below, so its
            // destructor has to allow for one.
            if (list)
                list->unsetCursor();
            part->SelfDraged = false;
        }
    } done{this, list};
    if (!list)
        return;

    // A set startDrag takes the place of the real drag and is handed the QDrag, which is not
    // deleted here in that case.
    const auto run = [this](QDrag *drag) {
        if (startDrag) {
            startDrag(drag);
            return;
        }
        // exec() runs until the drop, and the QDrag can be gone by then, with its parent list for
        // instance. The QPointer turns null in that case and prevents a second deletion.
        const QPointer<QDrag> running(drag);
        drag->exec(Qt::CopyAction);
        if (running)
            running->deleteLater();
    };

    // 64 selected documents are still written out; with 65 the drag carries only the picture, and
    // the drag folder is not touched.
    if (list->SelCount() > DragLimit) {
        const QImage picture = DragPictures::overLimitPicture();
        auto *drag = new QDrag(list);
        auto *data = new QMimeData;
        data->setImageData(picture);
        drag->setMimeData(data);
        drag->setPixmap(QPixmap::fromImage(picture));
        // The picture's frame starts at the pointer.
        drag->setHotSpot(QPoint(0, 0));
        run(drag);
        return;
    }

    const QString folder = cachesChild(QString::fromUtf16(OutputFolders::DragFolder));
    if (folder.isEmpty())
        return;
    SubDelFolder(folder);
    // Emptying reports no failure and leaves a file standing in the folder's place alone, so the
    // folder is checked before anything is written into it.
    if (!QFileInfo(folder).isDir() || !m_state.db.isOpen() || list->SelCount() < 1)
        return;

    StoredFileWriter writer(m_state.db, folder, StoredFileWriter::Scheme::Drag);
    bool anyFiles = false;
    for (int row = 0; row < list->ListCount(); ++row) {
        // The current row is taken along even when it is not marked as selected.
        if (list->ListIndex() != row && !list->Selected(row))
            continue;
        const std::optional<qint64> id = DocumentId::read(list->Cell(row, 20));
        if (!id)
            continue;
        const StoredFileWriter::Outcome outcome = writer.writeDocument(*id);
        if (outcome == StoredFileWriter::Outcome::WriteFailed) {
            // Gives up before any drag starts. Files already written remain until the next drag
            // empties the folder.
            tellWriteError(*writer.error());
            return;
        }
        anyFiles = anyFiles || outcome == StoredFileWriter::Outcome::Written;
    }

    const QStringList files = writer.paths();
    // The preview is asked for only when at least one document was written; otherwise
    // documentPicture() gets a null image.
    const QImage preview = anyFiles && previewPicture ? previewPicture() : QImage();
    const QImage picture = DragPictures::documentPicture(preview, files.size(), writer.currentExtension());
    auto *drag = new QDrag(list);
    auto *data = new QMimeData;
    // One file travels as itself; several travel as the folder that holds them.
    data->setUrls({QUrl::fromLocalFile(files.size() == 1 ? files.first() : folder)});
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    // The picture's frame: its left edge at the pointer, its top 10 points
    // above it in the list mode, 32 in the table and grid modes.
    const QPoint frame(x, y - (list->DisplayMode == 0 ? 10 : 32));
    // The pointer's offset within the picture. With y = 200 in the list mode the frame's top is at
    // 190 and the hot spot is (0, 10); in the other modes it is (0, 32).
    drag->setHotSpot(QPoint(x, y) - frame);
    run(drag);
}

// A set showFolder replaces the file manager, in the way startDrag replaces the drag.
void OutputPart::SubShowFolder(const QString &folder)
{
    if (showFolder)
        showFolder(folder);
    else
        ShowInFileManager::showFolder(folder);
}
