// The entry page's import area: files added from
// outside the import folder (chosen, dropped, handed over), the import
// picture with its count badge, the data analysis explained, filing
// without a file, and the import folder's 5-second refresh.

#include "filing/PageListPart.h"

#include "app/WindowState.h"

#include "app/FileTypes.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "filing/PageList.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

using namespace PageList;

void PageListPart::SubAddScanFile(const QStringList &files)
{
    // What was typed for a new document stays with the page selected so
    // far, or with no file at all.
    if (!m_links.editing() && m_links.memoWanted())
        m_links.keepMemo(QString());
    for (const QString &file : files) {
        const QFileInfo info(file);
        // A link is listed as itself; only a file (or a link to one) of a
        // page type that is not listed yet is taken.
        const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
        const QString type = fileTypeName(info.fileName());
        if (file.isEmpty() || !info.isFile() || !ScanType::contains(type) || m_state.DicScanPath.contains(path))
            continue;
        const QDateTime born = info.birthTime();
        const int row = SubAppendScanRow(info.fileName(), path, dragSource(),
                                         dateCell(born.isValid() ? born : info.lastModified()), type, m_links.editing());
        // Chosen by code as by a click: a new document's page is ticked,
        // the others (stored pages aside) unticked, the page shown.
        ListScan->setListIndex(row);
        // The path itself: choosing the row may have sorted the list.
        m_links.registerPageText(path);
        SubScanPagesChanged();
        if (KtCheckNoFile->Value())
            KtCheckNoFile->setValue(false);
        // The values typed before any file belong to the first one.
        m_links.moveNoFileMemo();
    }
    m_links.saveCheckEnable();
    m_links.setPreview();
    SubUpdateScanList();
    SubCountSelectedScan();
}

void PageListPart::ButtonAddScan_Action(PushButton *button)
{
    Q_UNUSED(button);
    const QStringList chosen =
        AddScanChooser ? AddScanChooser()
                       : QFileDialog::getOpenFileNames(m_links.window, Languages::Cons_Select(), QString(),
                                                       Languages::Cons_Select() + QStringLiteral(" (")
                                                           + scanTypeFilterPatterns() + QLatin1Char(')'));
    if (chosen.isEmpty())
        return;
    SubAddScanFile(chosen);
}

void PageListPart::CanvasPicImport_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The picture in the book's colour, drawn apart so that a part of it
    // can be cleared to nothing while no page is ticked.
    QImage picture(canvas->size() * canvas->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(canvas->devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_links.bookColour().isValid() ? m_links.bookColour() : QColor(Qt::gray));
        KtModule::KtDrawIcon(&p, Pictures::PicImport(), 0, 0);
        if (TotalSelectedScan == 0) {
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(QRect(12, 18, 22, 20), Qt::transparent);
        }
    }
    g.drawImage(0, 0, picture);
    if (TotalSelectedScan < 2)
        return;
    QFont font = g.font();
    font.setPointSize(10);
    font.setBold(true);
    g.setFont(font);
    const QString count = QString::number(TotalSelectedScan);
    const Badge badge = PageList::badge(g.fontMetrics().horizontalAdvance(count));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(192, 12, 12));
    g.drawRoundedRect(QRectF(badge.outerLeft, 31, badge.outerWidth, 16), 7, 8);
    g.setBrush(QColor(200, 50, 50));
    g.drawRoundedRect(QRectF(badge.innerLeft, 32, badge.innerWidth, 14), 7, 8);
    g.setPen(QColor(255, 255, 255));
    g.drawText(badge.textX, 43, count);
}

void PageListPart::KtCheckNoFile_Action(KtCheckBox *box)
{
    const bool noFile = box->Value();
    ListScanManualSelect = noFile;
    if (noFile) {
        ListScan->setListIndex(-1);
        MouseOverListScan = -1;
        bool unticked = false;
        for (int row = 0; row < ListScan->ListCount(); ++row) {
            unticked = unticked || ListScan->CellCheck(row, Name);
            ListScan->setCellCheck(row, Name, false);
        }
        if (unticked)
            SubScanPagesChanged();
        m_links.previewPicture(QByteArray(), true);
    } else {
        SubUpdateScanList();
        const int row = ListScan->ListIndex();
        if (row >= 0)
            m_links.previewPicture(SubScanThumbnail(row), false);
    }
    ListScan->viewport()->update();
    SubCountSelectedScan();
    m_links.saveCheckEnable();
}

void PageListPart::ButtonDataInfo_Action(MenuButton *button)
{
    Q_UNUSED(button);
    // The fields are named by their current captions.
    QString explanation = Languages::replaceAll(Languages::Cons_DataAnalysisMsg(), QStringLiteral("$$"), m_state.Var_Company);
    explanation = Languages::replaceAll(explanation, QStringLiteral("##"), m_state.Var_Category);
    KtMsgDialog::Info(Languages::Cons_DataAnalysis(), explanation);
}

void PageListPart::TimerScan_Action()
{
    SubUpdateScanList();
}
