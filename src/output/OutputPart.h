#pragma once
// The main window's output: what it does with the stored files of its
// documents outside the program. The temporary output folders and the
// caches folder, sharing and mailing, printing the documents and the
// listing, the export window, dragging documents out of the list, and a
// document opened in other applications. The window makes it before its
// controls and links it to the parts it reads (Links).

#include "doclist/DocumentListRows.h"
#include "controls/SourceRow.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class KtListBox;
class MenuButton;
class QAction;
class QDrag;
class QImage;
class QMenu;
class QPoint;
class QWidget;
struct WindowState;

class OutputPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window, each answered by the
    // part that owns it.
    struct Links
    {
        // The window: parent of the menus and windows shown.
        QWidget *window = nullptr;
        // The document list's rows and selection.
        DocumentListRows documents;
        // Reads the rest of the document list now, in place.
        std::function<void()> readWholeList;
        // The source list's rows in the order shown (none before they are
        // made).
        std::function<QList<SourceRow>()> sourceRows;
        // The search field's text.
        std::function<QString()> searchText;
        // The name of a book code.
        std::function<QString(const QString &code)> folderText;
        // Covers the window (true) or uncovers it.
        std::function<void(bool show)> hideMe;
        // Shows a pop-up menu at a screen position; the chosen entry or null.
        std::function<QAction *(QMenu &menu, const QPoint &at)> popUp;
        // The page files the entry page and the viewer still use: the copy
        // shown on the document view page and the page list's files.
        std::function<QStringList()> pagesInUse;
        // The page shown last in the entry page's viewer, whose picture is
        // shown through a copy of the same name in the caches folder.
        std::function<QString()> entryViewerPage;
    };

    OutputPart(WindowState &state, Links links, QObject *parent = nullptr);

    // Empty the temporary output folders under the caches folder, or create
    // them when missing: "Print", "VellumryFiles" (with true, first every
    // zip archive lying in the caches folder) and a folder given.
    void SubDelPrint();
    void SubDelVellumryFiles(bool withArchives);
    void SubDelFolder(const QString &folder);
    // The share button: its menu at the button, then the chosen command on
    // the selected documents. A disabled button does nothing.
    void ButtonShare_Action(MenuButton *button);
    // The share menu at a screen position (the toolbar's share button asks
    // for it under itself), then the chosen command on the selected
    // documents.
    void shareMenuAt(const QPoint &at);
    // The print button: the print window over the selected documents; the
    // File menu and the list's context menu call it with no button. A
    // disabled button does nothing.
    void ButtonPrint_Action(MenuButton *button);
    // Writes every row of the document list, once it is wholly loaded, into
    // "listing.html" in the caches folder and opens it.
    void SubPrintList();
    // The share menu's command ("Email", "ShowDoc" or "ShowZip") on the
    // documents: their stored files written into "VellumryFiles", then shown,
    // zipped and shown, or mailed.
    void SubShare(const QString &tag, const QStringList &documentIds);
    // What follows the share menu's command once the stored files are written.
    void SubShareWritten(const QString &tag, const QString &share, const QStringList &written);
    // The listing page, the shared files or an export are being made
    // behind the window (the cancel key gives them up); workEnded() when
    // the listing page and the shared files are done.
    bool busy() const;
    Q_SIGNAL void workEnded();
    // A new message with the file attached (none: without attachment).
    void SubSendEmail(const QString &file);
    // Shows a folder in the file manager (through showFolder when a test set it).
    void SubShowFolder(const QString &folder);
    // Dragging the selected documents out of a list: their files written
    // into "Tervox Export", then dragged (the one file, else the folder);
    // above 64 documents only a picture that points to the export.
    void KtListItems_DragDocument(KtListBox *list, int x, int y);
    // The export window over the selected documents of the list; true as
    // every menu command.
    bool _FichierExport_Action();
    // Writes the stored files of a document into the caches folder and opens
    // them in their default applications.
    void SubOpenInPreview(const QString &id);
    // Empties the top level of the caches folder (only the application's
    // own, never through a link); the window's close and the end of the
    // text-index rebuild call it. With keepEditFiles the files the entry
    // page and the viewer still use stay (pagesInUse, entryViewerPage).
    void SubDelCaches(bool keepEditFiles = false);
    // A target file that may be written: inside the caches folder the file
    // there is deleted first; elsewhere nothing is deleted and a free
    // numbered sibling ("name_1.pdf" …) is taken when the name is in use.
    QString SubCheckFileName(const QString &target);
    // The entry page's import-folder button: the folder in the file manager.
    void ButtonScanFolder_Action(MenuButton *button);

    // True while a drag out of the document list runs.
    bool SelfDraged = false;
    // Runs a prepared drag and disposes of it; unset: QDrag::exec with the
    // copy action.
    std::function<void(QDrag *drag)> startDrag;
    // The page picture the preview pane shows, drawn on the drag picture
    // (set where the pane is made); unset: none (a white page).
    std::function<QImage()> previewPicture;
    // Shows a folder in the file manager; unset: the desktop's file manager.
    // Tests set it.
    std::function<void(const QString &folder)> showFolder;

private:
    // Watches the cancel key while work runs behind the window, then hands
    // its result to done on the window's thread (nothing when cancelled).
    template <typename T, typename Done>
    void follow(const QFuture<T> &work, Done done);

    WindowState &m_state;
    Links m_links;
    int m_working = 0;
};
