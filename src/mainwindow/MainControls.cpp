// Building the main window from its design: the frame, the control registry,
// the placing of each control by its design row, the anchors that keep the
// controls' distances to their parents' edges, the tab order and the open
// step of the controls that have one.

#include "mainwindow/Main.h"

#include "filing/EntryFormPart.h"
#include "mainwindow/ListPagePart.h"
#include "filing/PageListPart.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagsPart.h"
#include "textindex/TextIndexPart.h"

#include "mainwindow/MainDesign.h"
#include "mainwindow/ToolbarPart.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"
#include "texts/MainMenu.h"

#include <QEvent>
#include <QMenuBar>
#include <QStackedWidget>

#include <algorithm>
#include <stdexcept>

// Keeps the anchored children of one container at their distances to its
// edges: at every change of the container's size they move or stretch by the
// change, as their anchors say. The size it compares with is the container's
// designed size at first, then the last size it saw, so that places given at
// run time are kept.
class AnchorKeeper : public QObject
{
public:
    AnchorKeeper(QWidget *container, QSize designSize) : QObject(container), m_container(container), m_size(designSize)
    {
        container->installEventFilter(this);
    }

    void add(QWidget *child, MainDesign::Anchors anchors) { m_children.append({child, anchors}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_container && event->type() == QEvent::Resize) {
            const QSize now = m_container->size();
            if (now != m_size) {
                for (const auto &[child, anchors] : std::as_const(m_children))
                    child->setGeometry(MainDesign::anchored(child->geometry(), anchors, m_size, now));
                m_size = now;
            }
        }
        return false;
    }

private:
    QWidget *m_container;
    QSize m_size;
    QList<std::pair<QWidget *, MainDesign::Anchors>> m_children;
};

namespace {

// The window coordinates of a container: the window's content, the page
// panel's pages, or a control of the design.
QRect designRectOf(const QString &parentName)
{
    if (parentName == QLatin1String("window"))
        return QRect(QPoint(0, 0), MainDesign::WindowSize);
    const MainDesign::Control *row = MainDesign::control(parentName);
    return row ? row->rect : QRect();
}

} // namespace

void Main::Layout()
{
    MainMenu::instance()->installOn(this);
    // The content under the menu bar is the window as designed: its
    // coordinates are the design's window coordinates.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("MainContent"));
    content->resize(MainDesign::WindowSize);
    content->setMinimumSize(MainDesign::MinimumSize);
    setCentralWidget(content);
    setWindowTitle(QString::fromLatin1(MainDesign::Title));
    setMaximumSize(MainDesign::MaximumSize);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint);
}

Main::Makers Main::windowMakers()
{
    Makers makers;
    for (const Makers &part :
         {frameMakers(), m_entryForm->makers(*this), m_listPage->makers(*this), m_viewer->makers(*this),
          m_toolbar->makers(*this), m_docView->makers(*this), floatingMakers(), m_textIndex->makers(*this),
          m_pageList->makers(*this), m_sourceList->makers(*this), m_tags->makers(*this)})
        makers.insert(part);
    // The source list follows the open archive and its captions.
    makers[QStringLiteral("ListDB")] = [this, list = makers.value(QStringLiteral("ListDB"))]() {
        list();
        connect(this, &Main::databaseOpened, m_sourceList, &SourceListPart::archiveOpened);
        connect(this, &Main::captionsChanged, m_sourceList, &SourceListPart::captionsRead);
    };
    return makers;
}

Main::Makers Main::frameMakers()
{
    return {
        {QStringLiteral("MainPage"), [this]() {
             // Three pages, the list page shown; no frame, so that a page
             // is the panel's whole area. Each page starts at the panel's
             // designed size, which its children's anchors count from.
             MainPage = designed(new QStackedWidget);
             MainPage->setFrameShape(QFrame::NoFrame);
             const QRect panel = MainDesign::control(QStringLiteral("MainPage"))->rect;
             for (const char *name : {"PageList", "PageView", "PageEntry"}) {
                 auto *page = new QWidget;
                 page->setObjectName(QString::fromLatin1(name));
                 page->resize(panel.size());
                 MainPage->addWidget(page);
             }
             MainPage->setCurrentIndex(0);
             connect(MainPage, &QStackedWidget::currentChanged, this, [this]() { MainPage_Change(MainPage); });
         }},
    };
}

void Main::CreateControls()
{
    const Makers makers = windowMakers();
    for (const MainDesign::Control &row : MainDesign::controls()) {
        const auto maker = makers.constFind(row.name);
        if (maker == makers.constEnd())
            throw std::logic_error("the design names a control that nothing makes: " + row.name.toStdString());
        m_building = &row;
        (*maker)();
        m_building = nullptr;
        QObject *made = m_controls.value(row.name);
        if (!made)
            throw std::logic_error("a control of the design was made without being registered: "
                                   + row.name.toStdString());
        // Shown or hidden last: showing polishes a control, and some take
        // their picture then.
        if (auto *widget = qobject_cast<QWidget *>(made); widget && row.isVisual())
            widget->setVisible(row.visible);
    }
    designTabOrder();
    designOpen();
    // The designed content under the menu bar, whose height is measured
    // text: the first text of the window is measured while its controls are
    // made, so the menus before them are made before the fonts are ready.
    resize(MainDesign::WindowSize.width(), MainDesign::WindowSize.height() + menuBar()->sizeHint().height());
}

QObject *MainWindow::control(const QString &name) const
{
    return m_controls.value(name);
}

QWidget *Main::designParent(const QString &parentName, int page) const
{
    if (parentName == QLatin1String("window"))
        return centralWidget();
    if (parentName == QLatin1String("MainPage"))
        return MainPage ? MainPage->widget(page - 1) : nullptr;
    return qobject_cast<QWidget *>(control(parentName));
}

void Main::designControl(QObject *made)
{
    const auto *row = static_cast<const MainDesign::Control *>(m_building);
    if (!row || !made)
        throw std::logic_error("a control was designed outside the building of the window");
    if (m_controls.contains(row->name))
        throw std::logic_error("a control name is registered twice: " + row->name.toStdString());
    made->setObjectName(row->name);
    m_controls.insert(row->name, made);
    m_controlNames.append(row->name);

    auto *widget = qobject_cast<QWidget *>(made);
    if (!widget || !row->isVisual()) {
        if (!made->parent())
            made->setParent(this);
        return;
    }
    QWidget *parent = designParent(row->parent, row->page);
    if (!parent)
        throw std::logic_error("the parent of a control is not built yet: " + row->name.toStdString());
    widget->setParent(parent);
    const QRect parentRect = row->parent == QLatin1String("MainPage") ? designRectOf(QStringLiteral("MainPage"))
                                                                       : designRectOf(row->parent);
    widget->setGeometry(MainDesign::toParent(row->rect, parentRect));
    if (row->anchors) {
        AnchorKeeper *&keeper = m_anchors[parent];
        if (!keeper)
            keeper = new AnchorKeeper(parent, parentRect.size());
        keeper->add(widget, row->anchors);
    }
    widget->setProperty("designTabIndex", row->tabIndex);
    if (!row->tabStop)
        widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
    widget->setEnabled(row->enabled);
}

namespace {

// The widget that takes the focus for a control in the tab chain: the
// control itself when Tab may reach it, else the first part of a compound
// control that Tab may reach (its inner field); null when none.
QWidget *tabTarget(QWidget *control, bool container)
{
    if (control->focusPolicy() & Qt::TabFocus)
        return control;
    if (container)
        return nullptr;
    const QList<QWidget *> inner = control->findChildren<QWidget *>();
    for (QWidget *w : inner) {
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    }
    return nullptr;
}

} // namespace

void Main::designTabOrder()
{
    // One chain through the window: the controls of a container by their
    // tab index (equal indexes in design order), each followed by the
    // controls it holds.
    QHash<QWidget *, QList<QWidget *>> byParent;
    for (const QString &name : std::as_const(m_controlNames)) {
        auto *w = qobject_cast<QWidget *>(m_controls.value(name));
        if (w && w->parentWidget())
            byParent[w->parentWidget()].append(w);
    }
    for (QList<QWidget *> &children : byParent) {
        std::stable_sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) {
            return a->property("designTabIndex").toInt() < b->property("designTabIndex").toInt();
        });
    }
    QList<QWidget *> chain;
    std::function<void(QWidget *)> walk = [&](QWidget *container) {
        for (QWidget *child : byParent.value(container)) {
            const bool holds = byParent.contains(child) || child == MainPage;
            if (QWidget *target = tabTarget(child, holds))
                chain.append(target);
            if (child == MainPage) {
                for (int page = 0; page < MainPage->count(); ++page)
                    walk(MainPage->widget(page));
            } else {
                walk(child);
            }
        }
    };
    walk(centralWidget());
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Main::designOpen()
{
    // The open events of the controls whose kind raises one once the window
    // is built (the controls of their own class open by themselves).
    m_listPage->openSeparator();
    for (const QString &name : std::as_const(m_controlNames)) {
        QObject *made = m_controls.value(name);
        if (made->inherits("PopupMenu") || made->inherits("ListBox") || made->inherits("WebView"))
            QMetaObject::invokeMethod(made, "Open");
    }
}
