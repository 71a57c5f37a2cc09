#pragma once
// The preview pane under the source list: the selected document's page
// picture or its data sheet, under a title band. A click on it asks for the
// document to be shown (Action). It tells when it gave itself another height
// (AutoSize), when the page arrows are to show or hide (DisplayAction) and
// when it switched between picture and data sheet (NewPreviewMode).

#include <QColor>
#include <QImage>
#include <QWidget>

class KtPreview : public QWidget
{
    Q_OBJECT
public:
    explicit KtPreview(QWidget *parent = nullptr);

    bool isShow = false;           // the pane is open
    bool isAutoResizing = false;   // it takes the height its content needs
    bool isPreviewMode = false;    // true: the page picture; false: the data sheet
    bool lastMode = false;
    int maxPreviewHeight = 0;
    int scrollHeight = 0;
    int scrollPos = 0;
    QString detail;
    QString myTitle;
    QString reference;
    QColor themeColor;

    // The page picture shown (null: none).
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

signals:
    void Action();
    void AutoSize();
    void DisplayAction(bool show);
    void NewPreviewMode(bool pictureMode);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QImage m_picture;
};
