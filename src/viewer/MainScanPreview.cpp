// The preview pane while the entry page is shown: the thumbnail of the page
// list's selected row, or of the row under the pointer.

#include "mainwindow/Main.h"

#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "viewer/KtPreview.h"

void Main::SubPreviewScan(const QByteArray &picture, bool clear)
{
    if (!KtPreview1)
        return;
    if (clear)
        KtPreview1->Reset();
    else if (!picture.isEmpty())
        KtPreview1->SetPicture(QImage::fromData(picture)); // JPEG or the PNG placeholder
    KtPreview1->update();
}

void Main::SubSetPreview()
{
    ListBox *const ListScan = pageRows();
    if (!ListScan)
        return;
    const int row = ListScan->ListIndex();
    if (row < 0) {
        // Filing without a file leaves the pane as that switch set it.
        if (pageNoFile())
            return;
        SubPreviewScan(QByteArray(), true);
        MouseOverListScan = -1;
        ListScan->viewport()->update();
        return;
    }
    SubPreviewScan(SubScanThumbnail(row));
    if (MouseOverListScan != row) {
        MouseOverListScan = row;
        ListScan->viewport()->update();
    }
}
