// The preview pane while the entry page is shown: the thumbnail of the page
// list's selected row, or of the row under the pointer.

#include "viewer/ViewerPart.h"

#include "viewer/KtPreview.h"
#include "app/PictureBytes.h"

void ViewerPart::SubPreviewScan(const QByteArray &picture, bool clear)
{
    if (!KtPreview1)
        return;
    // A list page's picture still being decoded does not come over it.
    ++m_previewPictures;
    // No picture yet (a PDF's thumbnail still being drawn): nothing stays
    // from the page shown before.
    if (clear || picture.isEmpty())
        KtPreview1->Reset();
    else
        KtPreview1->SetPicture(PictureBytes::decode(picture)); // JPEG or the PNG placeholder
    KtPreview1->update();
}

void ViewerPart::SubSetPreview()
{
    const int row = m_links.chosenPage().row;
    if (row < 0) {
        // Filing without a file leaves the pane as that switch set it.
        if (m_links.noFile())
            return;
        SubPreviewScan(QByteArray(), true);
        m_links.pointPage(-1);
        return;
    }
    SubPreviewScan(m_links.pageThumbnail(row));
    if (m_links.pointedPage() != row)
        m_links.pointPage(row);
}
