#pragma once
// The database name dialog: names a new archive file of the database
// folder, or gives the open archive another name. While the user types,
// characters a file name cannot hold become "-" and the name is tested
// against the folder's archives; OK is offered only for a name that can be
// used. Create makes the file and opens it; rename closes the open archive,
// renames its file (never over another file) and opens it under the new
// name, or opens the old one again when the rename fails.

#include "databases/AddDBTexts.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class WinAddDB : public QDialog, public WinAddDBTexts
{
    Q_OBJECT
public:
    // Shows the one dialog modally over the main window, 0 to create and 1
    // to rename; returns when it has closed.
    static void Open(int mode);
    // The one dialog, made on first use and gone once closed.
    static WinAddDB *instance();
    static bool exists();

    // Opening steps without the showing: the mode, the title, the name of
    // the open archive in rename mode, and the band hidden.
    void prepare(int mode);
    // The name test: shows or hides the error band and enables OK.
    void SubCheckOK();
    // Reports a failed rename.
    void SubFileError(int code);

    void ButtonOK_Action();
    void ButtonCancel_Action();
    void FieldName_TextChange();

    bool EditMode = false;
    // The file name OK creates or renames to (base name + ".vellumrydb").
    QString newFileName() const { return m_fileName; }

    QWidget *CanvasDB = nullptr;
    QLabel *LabelTitle = nullptr;
    QLabel *LabelInfo = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *FieldName = nullptr;
    QWidget *RecError = nullptr;
    QLabel *LabelError = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonOK = nullptr;

    // Renames a file without replacing another; false with the error
    // number. Default: ArchiveFiles::renameNoReplace. Tests make it fail.
    static inline std::function<bool(const QString &from, const QString &to, int *error)> renameFile;

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    WinAddDB();
    static QPointer<WinAddDB> s_instance;
    bool m_filtering = false;
    QString m_fileName;
};
