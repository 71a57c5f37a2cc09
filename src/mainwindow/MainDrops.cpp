// Files and text dragged over the main window. Files of the document types
// become pages of the entry page's document; dragged text moves the
// keyboard focus to the entry field under the pointer, which then takes the
// text by its own drop. The source list and the web view take their own
// drops.

#include "mainwindow/Main.h"

#include "filing/EntryFormPart.h"

#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "filing/PageListPart.h"
#include "mainwindow/DropRules.h"
#include "output/OutputPart.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStackedWidget>

namespace {

// Sees the drags over the window and over the entry fields: files go to the
// window wherever they are dropped; a field takes dragged text only while
// the focus rule has given it the focus.
class DropFilter : public QObject
{
public:
    explicit DropFilter(Main *window) : QObject(window), m_window(window) {}

    // The entry field a widget belongs to (itself or an ancestor), or null.
    QWidget *fieldOf(QObject *watched) const
    {
        for (auto *w = qobject_cast<QWidget *>(watched); w && w != m_window; w = w->parentWidget())
            if (m_fields.contains(w))
                return w;
        return nullptr;
    }
    QList<QWidget *> m_fields;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto *e = static_cast<QDropEvent *>(event);
        const QMimeData *data = e->mimeData();
        auto *w = static_cast<QWidget *>(watched);
        QWidget *field = fieldOf(watched);
        if (!data)
            return false;
        if (!DropRules::localFiles(data->urls()).isEmpty()) {
            // Files, also over a field: they are the window's.
            e->acceptProposedAction();
            if (type == QEvent::Drop)
                m_window->Event_DropObject(data);
            return true;
        }
        if (!data->hasText())
            return false;
        if (type != QEvent::Drop) {
            QWidget *content = m_window->centralWidget();
            const QPoint at = content->mapFromGlobal(w->mapToGlobal(e->position().toPoint()));
            m_window->Event_DragOver(at.x(), at.y(), data);
        }
        if (!field) {
            // The window itself takes text but does nothing with it.
            e->acceptProposedAction();
            return true;
        }
        // A field takes the text only while it has the focus.
        QWidget *focus = m_window->focusWidget();
        if (focus && (focus == field || field->isAncestorOf(focus)))
            return false;
        e->ignore();
        return true;
    }

private:
    Main *m_window;
};

} // namespace

void Main::SubDropsOpen()
{
    auto *filter = new DropFilter(this);
    installEventFilter(filter);
    for (const QString &name : DropRules::focusOrder()) {
        auto *field = control<QWidget>(name);
        if (!field)
            continue;
        filter->m_fields.append(field);
        field->installEventFilter(filter);
        for (QWidget *child : field->findChildren<QWidget *>())
            child->installEventFilter(filter);
    }
}

void Main::Event_DropObject(const QMimeData *data)
{
    // The documents the list drags out are not filed again.
    if (!data || !data->hasUrls() || m_output->SelfDraged)
        return;
    const QStringList files = DropRules::localFiles(data->urls());
    if (!DropRules::takesDrop(files))
        return;
    if (MainPage->currentIndex() != 2) {
        // A new document of the dropped files only: the import folder's
        // files are listed but not ticked.
        MainPage->setCurrentIndex(2);
        m_entryForm->SubAdd(true);
        for (int row = 0; row < m_pageList->ListScan->ListCount(); ++row)
            m_pageList->ListScan->setCellCheck(row, 0, false);
    }
    state.DataNotSaved.set(true);
    m_pageList->SubAddScanFile(files);
}

bool Main::Event_DragOver(int x, int y, const QMimeData *data)
{
    if (MainPage->currentIndex() != 2 || !data || !data->hasText())
        return false;
    QWidget *content = centralWidget();
    QList<DropRules::Field> fields;
    for (const QString &name : DropRules::focusOrder()) {
        auto *w = control<QWidget>(name);
        if (!w)
            continue;
        const QPoint topLeft = w->mapTo(content, QPoint(0, 0));
        fields.append({name, QRect(topLeft, w->size()), w->isVisible()});
    }
    const QString target = DropRules::focusTarget(x, y, data->text(), fields);
    if (auto *w = control<QWidget>(target); w && !w->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
    return false;
}
