// The preview pane: filling it for the selected document (picture, data
// sheet, page counter and page buttons) and answering its four events.

#include "viewer/ViewerPart.h"

#include "app/DocumentId.h"
#include "app/KtColor.h"
#include "app/PictureBytes.h"
#include "app/WindowState.h"
#include "doclist/ListRowStore.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "texts/SharedTexts.h"
#include "viewer/KtPreview.h"
#include "viewer/PreviewPaneMath.h"
#include "viewer/PreviewSheet.h"


#include <sqlite3.h>

#include <algorithm>

void ViewerPart::SubReadPreview()
{
    KtPreview *pane = KtPreview1;
    if (!pane)
        return;
    const DocumentListRows &list = m_links.documents;
    Database &db = m_state.db;
    pane->Reset();
    // A picture still being decoded for the document shown before does not
    // come into the pane.
    ++m_previewPictures;
    const int row = list.currentRow();
    const qint64 id = row >= 0 ? DocumentId::read(list.cell(row, 20)).value_or(0) : 0;
    if (id == 0) {
        // No row, or a row without a document: nothing to count.
        m_links.enablePreviewArrows(false, false);
        m_links.showPagePosition(Languages::Cons_Page() + QStringLiteral(" 0/0"));
        pane->update();
        return;
    }

    if (!db.isOpen()) {
        pane->SetDetail(QString());
    } else {
        PreviewSheet::Input in;
        const ListRow cells = list.row(row);
        for (int column = 0; column < 21; ++column)
            in.cells[column] = cells.cells[size_t(column)];
        const QString book = in.cells[0];
        pane->icon = m_links.bookIcon(book, KtColor::KtdarkMode());
        pane->myTitle = in.cells[1];
        pane->reference = in.cells[2];

        Statement record = db.prepare(QStringLiteral("SELECT SaveDate, Tags, Detail FROM Item WHERE ID=?"));
        record.bind(1, id);
        if (record.next()) {
            in.recordRead = true;
            in.saveDate = record.text(0);
            in.tags = record.text(1);
            in.detail = record.text(2);
        }
        const std::optional<QString> bookName = m_links.bookName(book);
        in.hasBook = bookName.has_value();
        in.bookName = bookName.value_or(QString());
        in.categoryCaption = m_state.Var_Category;
        in.dateCaption = m_state.Var_Date;
        in.date2Caption = m_state.Var_Date2;
        bool failed = false;
        const QStringList names = pageNames(id, &failed);
        in.fileText = PreviewSheet::fileText(failed, names);

        if (TotalPage == 0) {
            Statement pages = db.prepare(QStringLiteral("SELECT Page FROM Scan WHERE ItemID=?"));
            pages.bind(1, id);
            int count = 0;
            bool firstHasPage = false;
            while (pages.next()) {
                if (count == 0)
                    firstHasPage = !pages.text(0).isEmpty();
                ++count;
            }
            if (firstHasPage && !pages.hasError()) {
                TotalPage = count;
                ActualPage = 1;
            }
        }
        Statement thumb = db.prepare(QStringLiteral("SELECT Preview FROM Scan WHERE ItemID=? AND Page=?"));
        thumb.bind(1, id);
        thumb.bind(2, ActualPage);
        if (thumb.next()) {
            const QByteArray bytes = thumb.blob(0);
            if (!bytes.isEmpty())
                decodePreviewPicture(bytes);
        }
        pane->SetDetail(PreviewSheet::build(in));
    }

    m_links.enablePreviewArrows(ActualPage > 1, ActualPage < TotalPage);
    m_links.showPagePosition(Languages::Cons_Page() + QLatin1Char(' ') + QString::number(ActualPage) + QLatin1Char('/')
                             + QString::number(TotalPage));
    pane->update();
    pane->CanvasPreview()->update();
    pane->CanvasTitle()->update();
}

void ViewerPart::decodePreviewPicture(const QByteArray &bytes)
{
    // A thumbnail takes some milliseconds to decode: on the window's thread
    // it held the answer to the click that chose the document, and so the
    // sign of a double click's view by a frame.
    const int picture = m_previewPictures;
    Behind::then(Behind::run(&PictureBytes::decode, bytes), this, [this, picture](const QImage &image) {
        if (picture != m_previewPictures || !KtPreview1)
            return;
        KtPreview1->SetPicture(image);
        KtPreview1->update();
        KtPreview1->CanvasPreview()->update();
    });
}

QStringList ViewerPart::pageNames(qint64 id, bool *failed)
{
    Database &db = m_state.db;
    // The data version moves with the commits of this connection and, once it
    // reads after them, of any other; what this connection holds uncommitted
    // does not move it, so nothing is kept meanwhile.
    unsigned version = 0;
    bool versioned = false;
    if (!db.inTransaction()) {
        db.scalar(QStringLiteral("PRAGMA data_version"));
        versioned = !db.error()
                    && sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
    }
    PageNames &kept = m_pageNames;
    if (versioned && kept.known && kept.id == id && kept.version == version && kept.connection == db.handle()
        && kept.path == db.path()) {
        *failed = false;
        return kept.names;
    }
    // The pages' file names in storage order.
    Statement files = db.prepare(QStringLiteral("SELECT FileName FROM Scan WHERE ItemID=?"));
    files.bind(1, id);
    QStringList names;
    while (files.next())
        names << files.text(0);
    *failed = files.hasError();
    kept.known = versioned && !*failed;
    if (kept.known) {
        kept.connection = db.handle();
        kept.path = db.path();
        kept.version = version;
        kept.id = id;
        kept.names = names;
    }
    return names;
}

void ViewerPart::KtPreview1_Action(KtPreview *)
{
    const int row = m_links.documents.currentRow();
    if (row < 0)
        return;
    SubReadView(m_links.documents.cell(row, 20));
}

void ViewerPart::KtPreview1_AutoSize(KtPreview *pane)
{
    // The window's layout places the pane with its bottom edge where it
    // belongs and the source list above it; while the pane sizes itself and
    // is open it takes the page proportion, up to the largest height allowed.
    m_state.KtPreview1_isShow = pane->isShow;
    m_state.KtPreview1_isAutoResizing = pane->isAutoResizing;
    m_state.KtPreview1_Height = pane->height();
    m_links.layOut();
}

void ViewerPart::SubClearPages()
{
    ActualPage = 0;
    TotalPage = 0;
    m_links.enablePreviewArrows(false, false);
}

void ViewerPart::KtPreview1_DisplayAction(KtPreview *pane, bool show)
{
    m_links.showPreviewArrows(show);
    m_state.KtPreview1_isShow = pane->isShow;
}

void ViewerPart::KtPreview1_NewPreviewMode(KtPreview *pane, bool pictureMode)
{

    int index = 0;
    switch (std::max(0, m_links.page())) {
    case 0:
        index = std::clamp(m_links.documents.displayMode(), 0, 2);
        break;
    case 1:
        index = 3;
        break;
    case 2:
        index = 4;
        break;
    default:
        index = 0;
    }
    m_state.PreviewMode[size_t(index)] = pictureMode;
    m_state.KtPreview1_isAutoResizing = pane->isAutoResizing;
}

void ViewerPart::repaintPreview()
{
    if (KtPreview1)
        KtPreview1->update();
}

void ViewerPart::resetPreview()
{
    if (KtPreview1)
        KtPreview1->Reset();
}
