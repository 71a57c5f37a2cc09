// Main window methods of the entry form's save area: the Save rule, the
// save picture and its bubble, Save, Cancel and the close button.


#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtCheckBox.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

#include <utility>

namespace {

// What the form holds now, for the Save rule and the bubble's marks.
EntryForm::SaveState formState(const EntryFormPart &m)
{
    EntryForm::SaveState s;
    s.pageTicked = m.links().tickedPageCount() > 0;
    s.noFile = m.links().noFileChosen();
    s.company = m.FieldCompany ? m.FieldCompany->text() : QString();
    s.reference = m.FieldReference ? m.FieldReference->text() : QString();
    s.dateText = m.FieldDate ? m.FieldDate->currentText() : QString();
    s.invoiceDate = m.InvoiceDate.has_value();
    s.contractKind = m.PopupContract ? m.PopupContract->ListIndex() : 0;
    s.contractDateText = m.FieldDateContract ? m.FieldDateContract->currentText() : QString();
    s.contractDate = m.ContractDate.has_value();
    return s;
}

void paintMark(ControlCanvas *canvas, QPainter &g, bool met)
{
    if (canvas)
        KtModule::DrawRetina(&g, met ? KtModule::IcCheck : KtModule::IcDel, 0, 0);
}

// The check panel shown because Save was asked for while the form cannot
// be filed (Quit answered "yes"): it stays, as a tooltip does, until the
// user's next key, click or turn of the wheel, which then goes on to where
// it was meant; or until the pointer leaves the save picture.
class SaveCheckShown : public QObject
{
public:
    explicit SaveCheckShown(QWidget *panel) : QObject(panel), m_panel(panel)
    {
        setObjectName(name());
        qApp->installEventFilter(this);
    }
    ~SaveCheckShown() override { qApp->removeEventFilter(this); }

    static QString name() { return QStringLiteral("SaveCheckShown"); }
    // The one of panel, if shown so.
    static QObject *of(const QWidget *panel) { return panel->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            if (event->spontaneous()) {
                m_panel->hide();
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_panel;
};

void showSaveCheck(ControlCanvas *panel)
{
    if (!panel)
        return;
    panel->raise();
    panel->show();
    if (!SaveCheckShown::of(panel))
        new SaveCheckShown(panel);
}

// Lays the fields out and draws them anew.
void layOutAnew(EntryFormPart &m)
{
    m.CanvasScroll->resize(m.CanvasScroll->width() + 1, m.CanvasScroll->height());
    m.CanvasScroll->resize(m.CanvasScroll->width() - 1, m.CanvasScroll->height());
}

} // namespace

void EntryFormPart::SubSaveCheckEnable()
{
    if (ButtonSave)
        ButtonSave->setEnabled(!m_saveWaits && EntryForm::canSave(formState(*this)));
    if (CanvasFloppy)
        CanvasFloppy->update();
}

void EntryFormPart::CanvasFloppy_Paint(ControlCanvas *canvas, QPainter &g)
{
    KtModule::DrawRetina(&g, Pictures::PicSave(), 0, 0);
    if (ButtonSave && !ButtonSave->isEnabled() && !m_saveWaits)
        g.drawImage(QRect(canvas->width() - 32, canvas->height() - 32, 32, 32), KtModule::IcWarning);
}

void EntryFormPart::CanvasFloppy_MouseEnter(ControlCanvas *)
{
    if (ButtonSave && !ButtonSave->isEnabled() && !m_saveWaits && CanvasSaveInfo) {
        CanvasSaveInfo->raise();
        CanvasSaveInfo->show();
    }
}

void EntryFormPart::CanvasFloppy_MouseExit(ControlCanvas *)
{
    if (!CanvasSaveInfo)
        return;
    CanvasSaveInfo->hide();
    delete SaveCheckShown::of(CanvasSaveInfo);
}

void EntryFormPart::CanvasSaveInfo_Paint(ControlCanvas *canvas, QPainter &g)
{
    const QPolygon outline(EntryForm::bubblePolygon(canvas->width(), canvas->height()));
    const bool dark = KtColor::KtdarkMode();
    const QColor fill = dark ? KtColor::grey(32, 32) : KtColor::rgbt(255, 255, 128, 32);
    const QColor frame = dark ? KtColor::grey(172, 128) : KtColor::grey(32, 192);
    g.setRenderHint(QPainter::Antialiasing);
    // The shadow: the outline blurred a little, one pixel down and right.
    const QColor shadow = KtColor::grey(32, 64);
    for (int spread = 4; spread >= 1; --spread) {
        QColor layer = shadow;
        layer.setAlphaF(shadow.alphaF() / (spread + 1));
        g.setPen(QPen(layer, spread * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(outline.translated(1, 1));
    }
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawPolygon(outline);
    g.setPen(QPen(frame, 1));
    g.setBrush(Qt::NoBrush);
    g.drawPolygon(outline);
}

void EntryFormPart::CanvasSaveInfo1_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintMark(canvas, g, EntryForm::saveMarks(formState(*this)).company);
}

void EntryFormPart::CanvasSaveInfo2_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintMark(canvas, g, EntryForm::saveMarks(formState(*this)).reference);
}

void EntryFormPart::CanvasSaveInfo3_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintMark(canvas, g, EntryForm::saveMarks(formState(*this)).date);
}

void EntryFormPart::CanvasSaveInfo4_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintMark(canvas, g, EntryForm::saveMarks(formState(*this)).file);
}

void EntryFormPart::ButtonSave_Action(PushButton *)
{
    SubSaveEntry();
}

void EntryFormPart::SubSaveEntry(std::function<void(bool filed)> done)
{
    if (m_saveWaits || (ButtonSave && !ButtonSave->isEnabled())) {
        // Asked for while the form cannot be filed: what is missing shows
        // as over the save picture, and the form stays as typed.
        if (!m_saveWaits)
            showSaveCheck(CanvasSaveInfo);
        if (done)
            done(false);
        return;
    }
    // A new document's duplicate check asks before the wait for its pages.
    if (!m_state.RecordEdit && !SubCheckBeforeAdd()) {
        layOutAnew(*this);
        if (done)
            done(false);
        return;
    }
    forgetPagesInHand();
    m_saveDone = std::move(done);
    const bool withPages = m_state.RecordEdit ? m_state.ChangeRecordScan
                                              : !(m_links.noFileChosen());
    if (!withPages) {
        saveWithPagesInHand();
        return;
    }
    m_saveWaits = true;
    askTickedPages();
}

void EntryFormPart::saveWithPagesInHand()
{
    if (m_saveWaits) {
        m_saveWaits = false;
        restWhileSaving(false);
    }
    // The pages in hand are taken before the write starts, so they go at
    // once, whether the write ends now or aside.
    fileTheForm(std::exchange(m_saveDone, nullptr));
    forgetPagesInHand();
}

void EntryFormPart::fileTheForm(std::function<void(bool filed)> done)
{
    // Lay the fields out and draw them anew, then tell.
    auto ended = [this, done = std::move(done)](bool filed) {
        layOutAnew(*this);
        if (done)
            done(filed);
    };
    if (m_state.RecordEdit) {
        // A failed save keeps the form and the page for another try.
        SubSaveToDB([this, ended = std::move(ended)](bool saved) {
            if (saved) {
                m_links.setNoFile(false);
                m_links.showPage(0);
            }
            ended(saved);
        });
        return;
    }
    bool filed = false;
    if (SubAddToDB()) {
        filed = true;
        SubClearInputFields(true);
        if (m_links.pageCount() == 0 && !m_links.noFileChosen()) {
            // The last page of the import is filed: every memo goes.
            DicFieldAdd.clear();
            m_links.showPage(0);
            m_links.focusList();
        } else if (FieldCompany->text().isEmpty()) {
            FieldCompany->setFocus();
        } else {
            FieldReference->setFocus();
        }
    }
    ended(filed);
}

void EntryFormPart::SubSaveNow()
{
    if (!m_saveWaits)
        return;
    // Whatever the worker answers later is not waited for: those pages are
    // filed without their text, to be read again.
    for (const QString &path : tickedPagesNotInHand())
        m_pagesInHand.insert(path, ScanFiles::FirstPage{ScanFiles::placeholder(), false, QString(),
                                                        PdfJob::Answer::Failure::Stopped});
    m_pagesAsked.clear();
    ++m_saveRound;
    saveWithPagesInHand();
}

void EntryFormPart::SubDropSave()
{
    if (!m_saveWaits)
        return;
    m_saveWaits = false;
    m_quitWaits = false;
    m_saveDone = nullptr;
    forgetPagesInHand();
    restWhileSaving(false);
}

void EntryFormPart::forgetPagesInHand()
{
    m_pagesInHand.clear();
    m_pagesAsked.clear();
    ++m_saveRound;
}

void EntryFormPart::restWhileSaving(bool resting)
{
    if (ButtonCancel)
        ButtonCancel->setEnabled(!resting);
    if (ButtonAddClose)
        ButtonAddClose->setEnabled(!resting);
    SubSaveCheckEnable();
}

bool EntryFormPart::ButtonCancel_MouseDown(PushButton *, int, int)
{
    // A click on Cancel leaves without asking; Escape presses the button
    // without this, so the question comes.
    m_state.DataNotSaved.set(false);
    return false;
}

void EntryFormPart::ButtonCancel_Action(PushButton *)
{
    SubAddCancel();
}

void EntryFormPart::ButtonAddClose_Action(KtButton *)
{
    SubAddCancel();
}
