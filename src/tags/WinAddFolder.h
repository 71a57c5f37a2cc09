#pragma once
// The add-book window: a modal dialog in which the user names a new book,
// chooses its colour, whether its documents are grouped into sub-folders
// and whether its amounts count in the totals. The window chooses the
// book's code itself. AddFolder() prepares it and shows it over the main
// window; it returns once the window has closed.
//
// The name is checked at every change against the names of every book
// (trimmed, without case); a taken name shows the warning band and keeps OK
// disabled. OK stores the book in one transaction and brings the main window
// up to date; Cancel, Escape and the window manager's close change nothing.

#include <QDialog>

class ControlCanvas;
class TagsPart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

class WinAddFolder : public QDialog
{
    Q_OBJECT
public:
    explicit WinAddFolder(TagsPart *tags, QWidget *parent = nullptr);
    ~WinAddFolder() override;

    static constexpr int DesignWidth = 580;
    static constexpr int DesignHeight = 272;

    // Opens the window for a new book over the main window and returns when
    // it has closed. When every code is taken the user is told so and no
    // window opens.
    static void AddFolder(TagsPart *tags);

    // ---- properties
    int FolderColor = 0;      // colour number of the new book
    bool MenuOpen = false;    // the colour menu is open
    QString FolderTyp;        // code of the new book

    // ---- controls
    QWidget *RecError() const { return m_recError; }
    QLabel *LabelError() const { return m_labelError; }
    QPushButton *ButtonCancel() const { return m_cancel; }
    QPushButton *ButtonOK() const { return m_ok; }
    ControlCanvas *CanvasColor() const { return m_canvasColor; }
    QLabel *Label5() const { return m_label5; }
    QLabel *Label4() const { return m_label4; }
    QLabel *Label3() const { return m_label3; }
    QLineEdit *FieldName() const { return m_fieldName; }
    QLabel *Labelproject() const { return m_labelProject; }
    QLabel *Label6() const { return m_label6; }
    QLabel *Label7() const { return m_label7; }
    QCheckBox *CheckTotal() const { return m_checkTotal; }
    QComboBox *PopupOption() const { return m_popupOption; }
    ControlCanvas *CanvasFolder() const { return m_canvasFolder; }

    // ---- methods
    // Steps before the window shows: heading, code, proposed name. False
    // (the user told) when no code is free.
    bool prepare();
    void SubCheckOK();
    void SubAddFolder();

    // ---- handlers
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void CanvasColor_Paint(QPainter &g);
    bool CanvasColor_MouseDown();
    void CanvasFolder_Paint(QPainter &g);
    void PopupOption_Open();

    // The grouping option of the chosen row of PopupOption (0 to 3).
    int chosenOption() const;

protected:
    void reject() override;
    bool event(QEvent *e) override;

private:
    void Layout();
    void CreateControls();

    TagsPart *m_tags;
    QStringList m_names;      // names of every book, read when the window opens
    QWidget *m_recError = nullptr;
    QLabel *m_labelError = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    ControlCanvas *m_canvasColor = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label3 = nullptr;
    QLineEdit *m_fieldName = nullptr;
    QLabel *m_labelProject = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_label7 = nullptr;
    QCheckBox *m_checkTotal = nullptr;
    QComboBox *m_popupOption = nullptr;
    ControlCanvas *m_canvasFolder = nullptr;
    bool m_closing = false;
};
