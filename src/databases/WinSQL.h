#pragma once
// The maintenance console: a window on the open archive for someone who
// knows its tables. A table chosen in the pop-up shows all its rows; the
// SELECT line runs a query (a writing statement there is asked for and
// run like the EXECUTE line's); the EXECUTE line runs any statement after
// a confirmation, in a transaction that a failure rolls back; a click
// copies a cell; Export writes the rows as tab-separated text; Vacuum
// compacts the file. Each action works on the main window's open archive
// as it is at that moment. All its texts are fixed English.

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <functional>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The rows of the last result as text. Stamp columns show their date and
// time; the stored text stays what copies and the export take.
class SqlResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeadings(const QStringList &headings);
    void setRows(const QList<QStringList> &rows);
    void clearRows() { setRows({}); }

    const QStringList &headings() const { return m_headings; }
    const QList<QStringList> &rows() const { return m_rows; }
    // The stored text of a cell.
    QString cell(int row, int column) const;

private:
    QStringList m_headings{QString()};
    QList<QStringList> m_rows;
};

class WinSQL : public QWidget
{
    Q_OBJECT
public:
    // Opens the console, or brings the open one to the front.
    static void Show();
    static WinSQL *instance();
    static bool exists();

    void Event_Open();
    void PopupSQLTable_Change();
    // A key in the SELECT or EXECUTE line: Return and Enter run it; every
    // key refreshes the count.
    void FieldSQLSelect_KeyDown(int key);
    void FieldSQLExecute_KeyDown(int key);
    void ListSQLQuery_CellClick(const QModelIndex &index);
    void ButtonExportSQL_Action();
    void ButtonVacuum_Action();

    QLabel *StaticText9 = nullptr;
    QComboBox *PopupSQLTable = nullptr;
    QLabel *StaticText10 = nullptr;
    QLineEdit *FieldSQLSelect = nullptr;
    QLabel *StaticText11 = nullptr;
    QLineEdit *FieldSQLExecute = nullptr;
    QTableView *ListSQLQuery = nullptr;
    QLabel *LabelSqlFound = nullptr;
    QLabel *LabelSqlMs = nullptr;
    QPushButton *ButtonVacuum = nullptr;
    QPushButton *ButtonExportSQL = nullptr;
    SqlResultModel *Rows = nullptr;

    // Seams for the plain message boxes and the save dialog. confirm asks
    // with OK and Cancel (Cancel the default) and is true for OK; message
    // shows a text with one OK button; chooseExportFile answers the path
    // to write, or empty when cancelled.
    static inline std::function<bool(const QString &title, const QString &message)> confirm;
    static inline std::function<void(const QString &message)> message;
    static inline std::function<QString(QWidget *parent, const QString &suggested)> chooseExportFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WinSQL();
    Database *database() const;
    bool ask(const QString &title, const QString &text);
    void tell(const QString &text);
    void runSelectLine();
    void runExecuteLine();
    void refillFromSelectLine();
    void refreshCount();
    static QPointer<WinSQL> s_instance;
};
