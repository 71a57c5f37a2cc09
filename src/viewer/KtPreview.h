#pragma once
// The preview pane under the source list: the selected document's page
// picture or its data sheet, under a title bar that holds the pane's menu and
// resizes the pane when dragged. A click on the picture asks for the document
// to be shown (Action). It tells when it gave itself another height
// (AutoSize), when a slide down or up ended (DisplayAction) and when the user
// switched between picture and data sheet (NewPreviewMode).

#include <QCursor>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class MenuButton;

class KtPreview : public QWidget
{
    Q_OBJECT
public:
    explicit KtPreview(QWidget *parent = nullptr);
    ~KtPreview() override;

    bool isShow = false;           // open; false once slid down to its title bar
    bool isAutoResizing = false;   // the owner's layout gives the height
    bool lastMode = false;         // automatic size saved while a slide runs
    int PosY = 0;                  // drag anchor; 0 while no drag runs
    int maxPreviewHeight = 0;      // largest height a drag may give
    QString detail;                // data-sheet text
    bool isPreviewMode = false;    // true: the page picture; false: the data sheet
    QImage icon;                   // book icon on the data sheet
    QString myTitle;               // first title line of the data sheet
    QString reference;             // second title line
    int scrollPos = 0;             // data-sheet offset, 0 or negative
    int scrollHeight = 0;          // data-sheet content height as last drawn

    // Clears picture, icon, title lines and sheet text and repaints.
    void Reset();
    // Stores the page picture (null: none); no repaint.
    void SetPicture(const QImage &picture);
    // Stores the data-sheet text and scrolls it to its top; no repaint.
    void SetDetail(const QString &text);
    // Starts the slide down to the title bar.
    void SubHide();
    bool previewMode() const { return isPreviewMode; }
    void setPreviewMode(bool pictureMode);

    const QImage &picture() const { return PicPreview; }
    // The magnifier shown over a picture that a click opens.
    static QCursor zoomInCursor();
    void setPicture(const QImage &picture) { SetPicture(picture); }

    QWidget *CanvasPreview() const { return m_canvasPreview; }
    QWidget *CanvasTitle() const { return m_canvasTitle; }
    MenuButton *MenuList() const { return m_menuList; }
    QTimer *TimerHide() { return &m_timerHide; }
    QTimer *TimerShow() { return &m_timerShow; }

    // One menu entry: its text, tag ("-" for a separator) and check mark.
    struct MenuItem {
        QString text;
        QString tag;
        bool checked = false;
    };
    // The pane's menu as it stands now.
    QList<MenuItem> menuItems() const;
    // Acts on the chosen entry's tag; an empty tag (dismissed) changes nothing.
    void menuChosen(const QString &tag);
    // Shows the menu at a screen point and answers the chosen tag; tests
    // replace it.
    std::function<QString(const QList<MenuItem> &, QPoint)> popupMenu;

    // One tick of each slide (the timers call them).
    void TimerHide_Action();
    void TimerShow_Action();

signals:
    void Action();
    void AutoSize();
    void DisplayAction(bool show);
    void NewPreviewMode(bool pictureMode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void MenuList_Action();
    bool previewEvent(QEvent *event);
    bool titleEvent(QEvent *event);
    void paintPreview();
    void paintTitle();
    void paintSheet(class QPainter &g, const QRect &area);
    void setCursorShape(Qt::CursorShape shape);
    void setCursorTo(const QCursor &cursor);
    void endSlide(bool shown);

    QImage PicPreview;
    QWidget *m_canvasPreview = nullptr;
    QWidget *m_canvasTitle = nullptr;
    MenuButton *m_menuList = nullptr;
    QTimer m_timerHide;
    QTimer m_timerShow;
    bool m_previewPressed = false;
};
