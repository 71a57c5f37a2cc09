#pragma once
// The main window: owner of the open database and of the shared state that
// every other window and module reads and writes. Its methods live in the
// folder of the part of the program they belong to; each section below is
// kept by that folder.

#include <QMainWindow>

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

private:
    static Main *s_instance;
};
