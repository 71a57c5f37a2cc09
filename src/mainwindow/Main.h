#pragma once
// The main window: owner of the open database and of the shared state that
// every other window and module reads and writes. Its methods live in the
// folder of the part of the program they belong to; each section below is
// kept by that folder.

#include <QMainWindow>
#include <QStringList>

class Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Main(QWidget *parent = nullptr);
    ~Main() override;

    // The one main window of the running application (null before it is built).
    static Main *instance();

    // ---- mainwindow/ (window design, pages, life cycle)

    // ---- settings/ (settings file)

    // ---- store/ (document database)

    // ---- sourcelist/ (source list, books)

    // ---- textindex/ (text extraction, suggestions)

    // ---- filing/ (entry form, filing, pages and files)

    // ---- app/ (application object, shared services)
    // Stand-ins for what the application object and the message dialogs need
    // of the main window until its own folders build them (definitions in
    // src/app/MainAppStandIns.cpp; the folder that builds one moves it into
    // its own section and deletes the stand-in).
    void SubHideMe(bool show);                  // cover the window while a dialog shows
    int MainPage = 0;                           // 0 list, 1 document view, 2 entry form
    bool DataNotSaved = false;                  // the entry form holds unsaved changes
    void SubAdd(bool selectFirst);              // start a new entry
    void SubAddScanFile(const QStringList &files); // add handed-over files to the entry

private:
    static Main *s_instance;
};
