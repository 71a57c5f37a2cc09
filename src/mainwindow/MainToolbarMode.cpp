// The toolbar's two label modes: captions under the button groups (band 75
// high) or icons only (60), switched from a contextual menu on the band.

#include "mainwindow/Main.h"

#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "sourcelist/SourceListPart.h"
#include "texts/SharedTexts.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>

// Lays the window out for the mode held in state.IconAndText, which the caller sets first: the
// source list, the separator and the page panel move to the band's lower edge, and SubResize then
// fits the rest.
void Main::SubIconAndText()
{
    const int top = state.IconAndText ? 75 : 60;
    QWidget *sep = control<QWidget>(QStringLiteral("SepListV"));
    QWidget *content = centralWidget();
    sourceList()->ListDB->move(sourceList()->ListDB->x(), top);
    // The separator ends 24 above the content's bottom: in a content 700 high it is 601 long with
    // captions (top 75) and 616 without (top 60).
    if (sep && content)
        sep->setGeometry(sep->x(), top, sep->width(), content->height() - 24 - top);
    MainPage->move(MainPage->x(), top);
    if (state.IconAndText) {
        LabelDBOption->show();
        LabelShare->setVisible(ButtonShare->isVisible());
        for (QLabel *l : {LabelList, LabelAction, LabelPrint, LabelSearch})
            l->show();
    } else {
        for (QLabel *l : {LabelDBOption, LabelShare, LabelList, LabelAction, LabelPrint, LabelSearch})
            l->hide();
    }
    SubResize();
    update();
}

// Returns false on each path, so the answer tells a caller nothing; mousePressEvent ignores it and
// passes the press on to QMainWindow.
bool Main::Event_MouseDown(int x, int y, bool contextual, const QPoint &globalPos)
{
    Q_UNUSED(x);
    if (y >= 52 || !contextual)
        return false;
    QMenu menu(this);
    QAction *withText = menu.addAction(Languages::Cons_IconAndText());
    QAction *iconsOnly = menu.addAction(Languages::Cons_IconOnly());
    withText->setCheckable(true);
    iconsOnly->setCheckable(true);
    withText->setChecked(state.IconAndText);
    iconsOnly->setChecked(!state.IconAndText);
    // A null choice means the menu was dismissed: the mode and the layout stay as they are.
    QAction *chosen = chooseToolbarMode ? chooseToolbarMode(&menu) : menu.exec(globalPos);
    if (!chosen)
        return false;
    state.IconAndText = chosen == withText;
    SubIconAndText();
    return false;
}

void Main::mousePressEvent(QMouseEvent *event)
{
    // The event counts from the window's corner, while the band's test counts from the content's.
    const QPoint at = centralWidget() ? centralWidget()->mapFrom(this, event->position().toPoint())
                                      : event->position().toPoint();
    Event_MouseDown(at.x(), at.y(), event->button() == Qt::RightButton, event->globalPosition().toPoint());
    QMainWindow::mousePressEvent(event);
}
