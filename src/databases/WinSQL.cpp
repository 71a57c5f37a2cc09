/*
 * A console window that runs SQL typed by the user on the open archive and shows the rows in a
 * table. Choosing a table or pressing Return in one of the two lines leads through database() to
 * SqlConsole, and the result goes into SqlResultModel, from which the view, the count, the
 * clipboard and the export all read. Writing statements are confirmed first. The window is not
 * modal, so the archive can be closed or changed while it stands; each action therefore looks the
 * archive up again.
 */
#include "databases/WinSQL.h"

#include "app/MainWindowLink.h"
#include "app/WindowState.h"
#include "databases/DatabasesPart.h"
#include "databases/SqlConsole.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

// ------------------------------------------------------------ SqlResultModel

int SqlResultModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: only the invisible root has rows and columns, and a cell, being a
    // valid parent, has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

// An index outside the rows, or a row shorter than the headings, gives an empty string, since
// value() tolerates a column out of range.
QString SqlResultModel::cell(int row, int column) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(column) : QString();
}

// Stamp columns are converted for display only. The edit and tool tip roles give the stored text,
// so the raw value can be read by resting the mouse on a cell.
QVariant SqlResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString text = cell(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return SqlConsole::isStampColumn(m_headings.value(index.column())) ? SqlConsole::stampText(text) : text;
    if (role == Qt::EditRole || role == Qt::ToolTipRole)
        return text;
    return {};
}

QVariant SqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headings.value(section);
    // Rows are numbered from 1 for the reader, while the model counts from 0.
    return section + 1;
}

// Also drops the rows, which belonged to the old headings. Callers must therefore set headings
// first and rows second; the other way round leaves the table empty.
void SqlResultModel::setHeadings(const QStringList &headings)
{
    beginResetModel();
    m_headings = headings;
    m_rows.clear();
    endResetModel();
}

// Replaces the rows and keeps the headings, which is what refillFromSelectLine relies on.
void SqlResultModel::setRows(const QList<QStringList> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// -------------------------------------------------------------------- WinSQL

QPointer<WinSQL> WinSQL::s_instance;

WinSQL *WinSQL::instance()
{
    if (!s_instance)
        s_instance = new WinSQL();
    return s_instance;
}

bool WinSQL::exists()
{
    return !s_instance.isNull();
}

// A console already open is only brought to the front, with its lines and rows as they were. A new
// one is placed, filled and then shown.
void WinSQL::Show()
{
    if (exists()) {
        s_instance->show();
        s_instance->raise();
        s_instance->activateWindow();
        return;
    }
    // The window's own half size is taken off the main window's centre: at 900 by 538 that is
    // (449, 268), so a centre of (1000, 600) puts the corner at (551, 332).
    WinSQL *console = instance();
    // Centred on the main window.
    if (const QWidget *main = MainWindowLink::window(); main && main->isVisible())
        console->move(main->frameGeometry().center() - console->rect().center());
    console->Event_Open();
    console->show();
}

WinSQL::WinSQL() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SQL"));
    setMinimumSize(64, 64);
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent finds
    // the controls that are made below.
    resize(900, 538);

    StaticText9 = new QLabel(QStringLiteral("Select a table"), this);
    PopupSQLTable = new QComboBox(this);
    connect(PopupSQLTable, &QComboBox::currentIndexChanged, this, [this]() { PopupSQLTable_Change(); });
    StaticText10 = new QLabel(QStringLiteral("SQLSelect :"), this);
    StaticText10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FieldSQLSelect = new QLineEdit(QStringLiteral("SELECT "), this);
    StaticText11 = new QLabel(QStringLiteral("SQLExecute :"), this);
    StaticText11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FieldSQLExecute = new QLineEdit(this);
    for (QLineEdit *field : {FieldSQLSelect, FieldSQLExecute}) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        field->setPalette(p);
        // The fields stay plain line edits; their key presses are seen in eventFilter.
        field->installEventFilter(this);
    }

    Rows = new SqlResultModel(this);
    ListSQLQuery = new QTableView(this);
    ListSQLQuery->setModel(Rows);
    ListSQLQuery->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListSQLQuery->setSelectionMode(QAbstractItemView::SingleSelection);
    ListSQLQuery->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table has more columns than the window is wide.
    ListSQLQuery->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListSQLQuery->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListSQLQuery->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ListSQLQuery->verticalHeader()->hide();
    ListSQLQuery->setWordWrap(false);
    connect(ListSQLQuery, &QTableView::clicked, this, &WinSQL::ListSQLQuery_CellClick);

    LabelSqlFound = new QLabel(QStringLiteral("Total items found : "), this);
    LabelSqlMs = new QLabel(QStringLiteral("SQL ms : "), this);
    ButtonVacuum = new QPushButton(QStringLiteral("Vacuum"), this);
    ButtonExportSQL = new QPushButton(QStringLiteral("Export"), this);
    for (QPushButton *b : {ButtonVacuum, ButtonExportSQL}) {
        // A click on these buttons leaves the keyboard focus in the line or table where the user
        // was working.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(ButtonVacuum, &QPushButton::clicked, this, &WinSQL::ButtonVacuum_Action);
    connect(ButtonExportSQL, &QPushButton::clicked, this, &WinSQL::ButtonExportSQL_Action);

    // Each control is known by its name, as in the other windows.
    setObjectName(QStringLiteral("WinSQL"));
    const std::pair<QWidget *, const char *> named[] = {
        {StaticText9, "StaticText9"},         {PopupSQLTable, "PopupSQLTable"},   {StaticText10, "StaticText10"},
        {FieldSQLSelect, "FieldSQLSelect"},   {StaticText11, "StaticText11"},     {FieldSQLExecute, "FieldSQLExecute"},
        {ListSQLQuery, "ListSQLQuery"},       {LabelSqlFound, "LabelSqlFound"},   {LabelSqlMs, "LabelSqlMs"},
        {ButtonVacuum, "ButtonVacuum"},       {ButtonExportSQL, "ButtonExportSQL"},
    };
    for (const auto &[control, name] : named)
        control->setObjectName(QString::fromLatin1(name));

    setTabOrder(PopupSQLTable, FieldSQLSelect);
    setTabOrder(FieldSQLSelect, FieldSQLExecute);
    setTabOrder(FieldSQLExecute, ListSQLQuery);
}

// Lays out the controls by hand: the two lines and the table grow with the window, the bottom row
// follows the lower edge and the buttons the right one. At 900 by 538 the lines are 568 wide and
// the table is 860 by 400. The floor of 20 is needed because 64, the least width, would give 64 -
// 332 = -268.
void WinSQL::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    StaticText9->setGeometry(20, 29, 176, 14);
    PopupSQLTable->setGeometry(20, 49, 176, 20);
    StaticText10->setGeometry(208, 15, 100, 20);
    FieldSQLSelect->setGeometry(312, 14, qMax(20, w - 332), 22);
    StaticText11->setGeometry(208, 49, 100, 20);
    FieldSQLExecute->setGeometry(312, 48, qMax(20, w - 332), 22);
    ListSQLQuery->setGeometry(20, 84, qMax(20, w - 40), qMax(20, h - 138));
    LabelSqlFound->setGeometry(20, h - 38, 327, 18);
    LabelSqlMs->setGeometry(366, h - 38, 182, 18);
    ButtonVacuum->setGeometry(w - 292, h - 42, 160, 22);
    ButtonExportSQL->setGeometry(w - 120, h - 42, 100, 22);
}

Database *WinSQL::database() const
{
    // The main window's archive as it is now; none while none is open.
    DatabasesPart *part = DatabasesPart::instance();
    // The pointer is good for the action at hand only and must not be kept, because the archive
    // may be closed or replaced afterwards.
    return part && part->state().db.isOpen() ? &part->state().db : nullptr;
}

// Returns true only on an explicit OK. Cancel is the default button, so a Return pressed too many
// does not run a statement.
bool WinSQL::ask(const QString &title, const QString &text)
{
    if (confirm)
        return confirm(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void WinSQL::tell(const QString &text)
{
    if (message) {
        message(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
    box.exec();
}

// Fills the table list and shows the first table. Without an open archive or any table the window
// stays empty, but usable.
void WinSQL::Event_Open()
{
    Database *db = database();
    if (!db)
        return;
    const QStringList tables = SqlConsole::tables(*db);
    if (tables.isEmpty() || tables.first().isEmpty())
        return;
    {
        // Clearing and filling the box would emit currentIndexChanged and run the table query
        // early. With the signals held, the single call after this block does the work once.
        const QSignalBlocker quiet(PopupSQLTable);
        PopupSQLTable->clear();
        PopupSQLTable->addItems(tables);
        PopupSQLTable->setCurrentIndex(0);
    }
    PopupSQLTable_Change();
}

// Shows the chosen table: its columns as headings, a matching statement in the SELECT line and all
// its rows. If no columns are found, the earlier rows stay and just the count is renewed.
void WinSQL::PopupSQLTable_Change()
{
    Database *db = database();
    const QString table = PopupSQLTable->currentText();
    const QStringList columns = db && !table.isEmpty() ? SqlConsole::columns(*db, table) : QStringList();
    if (!columns.isEmpty() && !columns.first().isEmpty()) {
        // Headings come before the query, so a failing query leaves the new table's headings over
        // no rows instead of another table's data.
        Rows->setHeadings(columns);
        ListSQLQuery->setFocus();
        FieldSQLSelect->setText(SqlConsole::selectTable(table));
        // The name is quoted, since a table name may hold spaces or be an SQL keyword.
        const SqlConsole::Result r =
            SqlConsole::query(*db, QStringLiteral("SELECT * FROM ") + SqlConsole::quoteIdentifier(table));
        if (r.ok && SqlConsole::showsRows(r))
            Rows->setRows(r.rows);
    }
    refreshCount();
}

bool WinSQL::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == FieldSQLSelect)
            FieldSQLSelect_KeyDown(key);
        else if (watched == FieldSQLExecute)
            FieldSQLExecute_KeyDown(key);
    }
    // The base class returns false, so the key still reaches the field: the filter watches typing
    // and takes nothing away from it.
    return QWidget::eventFilter(watched, event);
}

void WinSQL::FieldSQLSelect_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        runSelectLine();
    else
        refreshCount();
}

void WinSQL::FieldSQLExecute_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        runExecuteLine();
    else
        refreshCount();
}

// Runs the SELECT line in one of three ways: a query fills the table, a writing statement is
// executed after a question, and a statement that cannot be judged just has its error shown.
void WinSQL::runSelectLine()
{
    // Emptied first, so that no way out of this method leaves old rows standing beside a new
    // statement.
    Rows->clearRows();
    Database *db = database();
    if (!db) {
        refreshCount();
        return;
    }
    const QString sql = FieldSQLSelect->text();
    QString error;
    const bool isQuery = SqlConsole::isQuery(*db, sql, &error);
    // Not a query and no error means a valid statement that writes; with an error there is nothing
    // to run, so nothing is asked.
    if (!isQuery && error.isEmpty()) {
        // A writing statement: asked for and run as the EXECUTE line's.
        if (!ask(QStringLiteral("SQL Execute"), QStringLiteral("Do you want really execute this command?"))) {
            refreshCount();
            return;
        }
    }
    QElapsedTimer clock;
    // Started after the question, so the time the user takes to answer is not counted.
    clock.start();
    SqlConsole::Result r;
    if (isQuery)
        r = SqlConsole::query(*db, sql);
    else if (error.isEmpty())
        r = SqlConsole::execute(*db, sql);
    else
        r.error = error;
    if (r.ok && SqlConsole::showsRows(r)) {
        Rows->setHeadings(r.headings);
        Rows->setRows(r.rows);
    }
    // Nanoseconds divided by 1e6 give milliseconds: 2500000 becomes 2.5. The figure includes
    // filling the table, and is taken before an error box could add its waiting time.
    LabelSqlMs->setText(QStringLiteral("SQL ms : ") + SqlConsole::formatMs(double(clock.nsecsElapsed()) / 1e6));
    if (!r.ok)
        tell(r.error);
    refreshCount();
}

// Asks every time, whatever the statement is, then runs it and loads the rows again. The table
// keeps its content if the user declines.
void WinSQL::runExecuteLine()
{
    if (!ask(QStringLiteral("SQL Execute"), QStringLiteral("Do you want really execute this command?"))) {
        refreshCount();
        return;
    }
    Database *db = database();
    if (!db) {
        refreshCount();
        return;
    }
    const SqlConsole::Result r = SqlConsole::execute(*db, FieldSQLExecute->text());
    if (!r.ok)
        tell(r.error);
    // Done after a failure too, so the table shows what the archive holds now and not what was
    // expected.
    refillFromSelectLine();
    refreshCount();
}

void WinSQL::refillFromSelectLine()
{
    // The rows of the SELECT line again, under the headings shown; a
    // writing statement there is not run a second time.
    Rows->clearRows();
    Database *db = database();
    // isQuery is the guard here: a writing statement left in the SELECT line gives no rows and is
    // not executed again.
    if (!db || !SqlConsole::isQuery(*db, FieldSQLSelect->text()))
        return;
    const SqlConsole::Result r = SqlConsole::query(*db, FieldSQLSelect->text());
    if (r.ok && SqlConsole::showsRows(r))
        Rows->setRows(r.rows);
}

// Counts the rows held by the model, so it has to be called after the model has changed.
void WinSQL::refreshCount()
{
    LabelSqlFound->setText(QStringLiteral("Total items found : ") + QString::number(Rows->rowCount()));
}

void WinSQL::ListSQLQuery_CellClick(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= Rows->rowCount())
        return;
    // Copies the stored text and not the displayed one, so a stamp column gives its raw value, fit
    // for use in another statement.
    QApplication::clipboard()->setText(Rows->cell(index.row(), index.column()));
}

// Writes the headings and rows the table holds, without running the statement again. Stamp columns
// go out with their stored values.
void WinSQL::ButtonExportSQL_Action()
{
    const QString suggested = QDir::home().filePath(QStringLiteral("Export.xls"));
    const QString path = chooseExportFile ? chooseExportFile(this, suggested)
                                          : QFileDialog::getSaveFileName(this, QString(), suggested);
    // An empty path means the user cancelled, so nothing is written or reported.
    if (path.isEmpty())
        return;
    QString error;
    if (!SqlConsole::writeTsv(path, Rows->headings(), Rows->rows(), &error))
        tell(QStringLiteral("The export could not be written:\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n')
             + error);
}

// Rebuilds the archive file without asking first. SQLite refuses VACUUM inside an open
// transaction; such an error is shown, and the rows in the table are not touched.
void WinSQL::ButtonVacuum_Action()
{
    DatabasesPart *part = DatabasesPart::instance();
    if (!part || !part->state().db.isOpen())
        return;
    // A fixed statement: not watched (VACUUM attaches a database of its own).
    if (!part->state().db.exec(QStringLiteral("VACUUM")))
        tell(part->state().db.errorMessage());
}

void WinSQL::changeEvent(QEvent *event)
{
    MainWindowLink::coverWhenActivated(this, event);
    QWidget::changeEvent(event);
}
