#pragma once
// The caption of an entry-form field that the user may rename in place: a
// pencil shows at its right end while the pointer is over it; a click on the
// pencil or a double click opens a text field; Return, Enter or leaving the
// field takes the trimmed text (Action), Escape keeps the old caption.

#include <QImage>
#include <QWidget>

class ControlCanvas;
class QLineEdit;

class KtEditLabel : public QWidget
{
    Q_OBJECT
public:
    explicit KtEditLabel(QWidget *parent = nullptr);

    QString Value() const { return m_value; }
    void setValue(const QString &value);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    bool Over() const { return m_over; }
    bool OverEdit() const { return m_overEdit; }
    bool isRenaming() const { return m_editing; }

    // Starts renaming.
    void SubEdit();
    // Ends renaming without taking the text.
    void Reset();
    // Ends renaming and takes the trimmed text, raising Action.
    void Update();

    ControlCanvas *CanvasLabel() const { return m_canvasLabel; }
    QLineEdit *FieldEdit() const { return m_fieldEdit; }

signals:
    void Action();
    void Edit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintCaption(QPainter &g);
    bool inPencilZone(double x) const;
    void hideField();

    ControlCanvas *m_canvasLabel = nullptr;
    QLineEdit *m_fieldEdit = nullptr;
    QString m_value;
    bool m_over = false;
    bool m_overEdit = false;
    bool m_editable = true;
    bool m_editing = false;
    QImage m_icEdit;
};
