/*
 * Asks for an archive name and then creates that archive, or renames the open one and opens it
 * again. Open fetches the single dialog, prepare sets the mode and the texts, and the dialog is
 * shown. A change of the name goes through FieldName_TextChange, which filters it, to SubCheckOK,
 * which tests it against the folder and leaves its verdict in m_fileName, the error band and the
 * enabled state of OK. ButtonOK_Action repeats that test and carries the name out through
 * DatabasesPart. The test reads EditMode, so the mode must be set before it.
 */
#include "databases/WinAddDB.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/MainWindowLink.h"
#include "app/WindowState.h"
#include "controls/ControlCanvas.h"
#include "databases/DatabaseNames.h"
#include "databases/DatabaseWindows.h"
#include "databases/DatabasesPart.h"
#include "store/ArchiveFiles.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

// A QPointer turns null by itself when the dialog is deleted on closing, so the next instance()
// makes a new one instead of returning a dead pointer.
QPointer<WinAddDB> WinAddDB::s_instance;

// prepare has to come first: the showing returns only after the dialog has closed, when the dialog
// must not be touched any more.
void WinAddDB::Open(int mode)
{
    WinAddDB *dialog = instance();
    dialog->prepare(mode);
    KtModule::KtShowWithinMain(dialog, true);
}

WinAddDB *WinAddDB::instance()
{
    if (!s_instance)
        s_instance = new WinAddDB();
    return s_instance;
}

bool WinAddDB::exists()
{
    return !s_instance.isNull();
}

WinAddDB::WinAddDB()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Closing deletes the dialog, so it must live on the heap, and a plain pointer to it is not
    // valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tervox Vellumry"));
    setModal(true);
    setFixedSize(520, 220);

    auto *canvas = new ControlCanvas(this);
    canvas->setGeometry(36, 28, 64, 64);
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->onPaint = [](QPainter &g) { KtModule::KtDrawWithColor(&g, Pictures::PicDB(), KtColor::KticonColor(), 0); };
    CanvasDB = canvas;

    LabelTitle = new QLabel(Languages::Cons_CreateNewDB(), this);
    LabelTitle->setGeometry(150, 20, 350, 30);
    LabelTitle->setFont(DatabaseWindows::boldFont(font()));
    DatabaseWindows::fitText(LabelTitle, 18);

    const QFont small = DatabaseWindows::smallFont(font());
    LabelInfo = new QLabel(Cons_AddDBinfo().replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    LabelInfo->setGeometry(150, 50, 350, 67);
    LabelInfo->setFont(small);
    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label8 = new QLabel(Languages::Cons_Name(), this);
    Label8->setGeometry(20, 136, 118, 20);
    Label8->setFont(small);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FieldName = new QLineEdit(this);
    FieldName->setObjectName(QStringLiteral("FieldName"));
    FieldName->setGeometry(150, 135, 350, 22);
    // The limit binds setText as well as typing, so a name filled in by prepare is held to 64
    // characters too.
    FieldName->setMaxLength(64);
    QPalette field = FieldName->palette();
    field.setColor(QPalette::Base, Qt::white);
    field.setColor(QPalette::Text, Qt::black);
    FieldName->setPalette(field);
    // textChanged also fires when code sets the text. The slot ends in SubCheckOK, which uses
    // RecError and ButtonOK, so the constructor must set no text before both exist.
    connect(FieldName, &QLineEdit::textChanged, this, &WinAddDB::FieldName_TextChange);

    auto *band = new ControlCanvas(this);
    band->setGeometry(10, 180, 286, 20);
    band->onPaint = [band](QPainter &g) {
        g.setPen(QPen(QColor(0xC0, 0x94, 0x3A), 1));
        g.setBrush(QColor(0xFF, 0xCC, 0x66));
        // The half-pixel inset keeps the one-pixel outline inside the widget: at 286 by 20 it runs
        // from 0.5 to 285.5 and from 0.5 to 19.5.
        g.drawRoundedRect(QRectF(band->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    };
    RecError = band;
    // As a child of the band the label is placed relative to it, and is shown and hidden together
    // with it.
    LabelError = new QLabel(Languages::Cons_NameError(), band);
    LabelError->setGeometry(0, 2, 286, 18);
    LabelError->setFont(small);
    LabelError->setAlignment(Qt::AlignCenter);
    QPalette errorText = LabelError->palette();
    errorText.setColor(QPalette::WindowText, QColor(16, 16, 16));
    LabelError->setPalette(errorText);
    RecError->hide();

    ButtonCancel = new QPushButton(Languages::Cons_Cancel(), this);
    ButtonCancel->setGeometry(308, 180, 100, 20);
    ButtonCancel->setAutoDefault(false);
    connect(ButtonCancel, &QPushButton::clicked, this, &WinAddDB::ButtonCancel_Action);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setGeometry(420, 180, 80, 20);
    ButtonOK->setDefault(true);
    // Return clicks the default button only while it is enabled, so a name that fails the test
    // cannot be confirmed from the keyboard either.
    ButtonOK->setEnabled(false);
    connect(ButtonOK, &QPushButton::clicked, this, &WinAddDB::ButtonOK_Action);

    FieldName->setFocus();
}

// Sets EditMode before the text, because setText runs the name test through textChanged. A mode
// other than 0 or 1 keeps the current mode and title, but the test still runs.
void WinAddDB::prepare(int mode)
{
    if (mode == 1) {
        EditMode = true;
        LabelTitle->setText(Cons_DBedit());
        DatabaseWindows::fitText(LabelTitle, 18);
        const DatabasesPart *part = DatabasesPart::instance();
        FieldName->setText(ArchiveFiles::baseName(part ? part->state().LastOpenDB : QString()));
    } else if (mode == 0) {
        EditMode = false;
        LabelTitle->setText(Languages::Cons_CreateNewDB());
        DatabaseWindows::fitText(LabelTitle, 18);
    }
    RecError->hide();
    // Called directly because setText emits no textChanged when the text stays the same, and
    // create mode sets no text at all. It may show the band again that was just hidden.
    SubCheckOK();
}

void WinAddDB::FieldName_TextChange()
{
    // The setText below emits textChanged again; the flag makes that nested call return at once,
    // and the outer call does the one test.
    if (m_filtering)
        return;
    const QString text = FieldName->text();
    const QString filtered = DatabaseNames::filter(text);
    if (filtered != text) {
        // The same length: the insertion point stays where it was.
        const int at = FieldName->cursorPosition();
        m_filtering = true;
        FieldName->setText(filtered);
        FieldName->setCursorPosition(at);
        m_filtering = false;
    }
    SubCheckOK();
}

void WinAddDB::SubCheckOK()
{
    // Without a DatabasesPart, or with a folder that is gone, the test still runs, with an empty
    // list and haveFolder false.
    const DatabasesPart *part = DatabasesPart::instance();
    const QString folder = part ? part->storeFolder() : QString();
    const bool haveFolder = !folder.isEmpty() && QFileInfo(folder).isDir();
    // Folders, hidden and system entries are listed too, since each of them occupies its name in
    // the folder.
    const QStringList entries =
        haveFolder ? QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   : QStringList();
    // Without an open archive there is nothing to rename.
    const QString openName = part && part->state().db.isOpen() ? part->state().LastOpenDB : QString();
    const DatabaseNames::Check check = DatabaseNames::check(FieldName->text(), entries, EditMode, openName, haveFolder);
    // Stored whatever the verdict is, so m_fileName may be used only while OK is enabled.
    m_fileName = check.fileName;
    RecError->setVisible(check.taken);
    ButtonOK->setEnabled(check.acceptable);
}

void WinAddDB::SubFileError(int code)
{
    const DatabaseNames::ErrorText text = DatabaseNames::renameErrorText(code);
    KtMsgDialog::Error(text.message, text.explanation);
}

// Create makes the file and opens it. Rename closes the archive, renames its file and opens it
// under the new name; a failed rename leaves the dialog open for another try.
void WinAddDB::ButtonOK_Action()
{
    DatabasesPart *part = DatabasesPart::instance();
    // The folder may have changed since the last key: test again.
    SubCheckOK();
    if (!part || !ButtonOK->isEnabled())
        return;
    const QString fileName = m_fileName;
    if (!EditMode) {
        part->SubDBCreateNew(fileName);
        part->SubDBOpen(fileName);
        accept();
        return;
    }
    const QString oldPath = part->state().db.path();
    // Keeps the folder of the open file and swaps the name only: /a/Old.vellumrydb with
    // New.vellumrydb gives /a/New.vellumrydb.
    const QString newPath = QFileInfo(oldPath).dir().filePath(fileName);
    bool rebuilding = false;
    // With an unchanged name there is nothing to close or rename; the archive is just opened again
    // below.
    if (newPath != oldPath) {
        // The connections are closed first, the index rebuild's too, so
        // nothing of the archive stays under the old name; the file is
        // never renamed over another file.
        rebuilding = part->stopDocIndex();
        part->state().db.close();
        emit part->databaseClosed();
        int error = 0;
        const bool renamed = renameFile ? renameFile(oldPath, newPath, &error)
                                        : ArchiveFiles::renameNoReplace(oldPath, newPath, &error);
        if (!renamed) {
            // The archive is opened again before the message appears, and an index rebuild that
            // was stopped is started again if the opening succeeded.
            part->SubDBOpen(part->state().LastOpenDB);
            if (rebuilding && part->state().db.isOpen())
                part->startDocIndex();
            SubFileError(DatabaseNames::renameErrorCode(error, QFileInfo::exists(oldPath)));
            // The dialog stays open here, so the band and OK are brought up to date with the
            // folder as it is after the failure.
            SubCheckOK();
            return;
        }
    }
    part->SubDBOpen(fileName);
    if (rebuilding && part->state().db.isOpen())
        part->startDocIndex();
    accept();
}

void WinAddDB::ButtonCancel_Action()
{
    // Names the base class on purpose: the virtual reject() calls this method, so a plain reject()
    // would recurse without end.
    QDialog::reject();
}

// Escape arrives here, and so takes the same way as the Cancel button.
void WinAddDB::reject()
{
    ButtonCancel_Action();
}

void WinAddDB::changeEvent(QEvent *event)
{
    MainWindowLink::coverWhenActivated(this, event);
    QDialog::changeEvent(event);
}
