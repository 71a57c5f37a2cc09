/*
 * Compares two archives, proposes which one should be mirrored into the other, and runs the mirror
 * behind the modal window. SubOpen records the chosen path and calls SubUpdateInfos, which refills
 * both panels and then lets SyncStates turn their change stamps and counts into SyncDir. That one
 * value drives the explanation, the picture, the enabled controls and what the main button does.
 * SubSynchronize locks the window through m_running while a worker thread writes; its end leads to
 * mirrorEnded, which stores the outcome in SyncDir and refreshes. LocalDB and the hooks have to be
 * in place before SubOpen.
 */
#include "databases/WinSync.h"

#include "app/KtColor.h"
#include "app/KtDate.h"
#include "app/KtModule.h"
#include "app/MainWindowLink.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "databases/DatabaseInfo.h"
#include "databases/DatabaseMirror.h"
#include "databases/SyncStates.h"
#include "platform/Behind.h"
#include "store/ChangeStamp.h"
#include "store/StoreText.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// A QPointer goes null by itself when the window is destroyed on closing, so nothing has to reset
// it and the next instance() call makes a fresh window.
QPointer<WinSync> g_instance;

// Labels are placed in the window's coordinates, also inside a group box.
QLabel *makeLabel(QWidget *parent, const QPoint &origin, const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // A child's geometry is relative to its parent, so the box's position is taken off: window
    // position (34, 44) in the box at (20, 14) becomes (14, 30). Labels placed directly on the
    // window pass a zero origin.
    label->setGeometry(geometry.translated(-origin));
    // File names, paths and error messages end up in these labels; as plain text, angle brackets
    // in them are shown rather than read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(text);
    return label;
}

// The explanation's designed look (left, the window's text colour, regular)
// or the error look (centred, red, bold). Only what differs is set, so the
// label keeps following the window's palette and font.
void setInfoLook(QLabel *label, bool error)
{
    label->setAlignment((error ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    QPalette palette;
    QFont font;
    if (error) {
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        font.setBold(true);
    }
    // The fresh palette and font are set in both cases, so a call with error false also takes back
    // the red and bold of an earlier failure.
    label->setPalette(palette);
    label->setFont(font);
}

} // namespace

WinSync *WinSync::instance()
{
    if (!g_instance)
        g_instance = new WinSync;
    return g_instance;
}

bool WinSync::exists()
{
    return !g_instance.isNull();
}

WinSync::WinSync(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WinSync"));
    // close() therefore ends the object too, which empties g_instance. Callers must not keep the
    // pointer from instance() beyond the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(WinSyncTexts::Cons_Sync());
    setFixedSize(960, 470);

    LabelInfo = makeLabel(this, {}, "LabelInfo", {20, 355, 920, 65}, Languages::forDisplay(WinSyncTexts::Cons_SyncInfo0()));
    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The two panels: caption labels at the left of each row, value labels
    // (made with their caption's text) beside them.
    struct Row
    {
        int top;
        const char *caption[2];
        const char *value[2];
        int valueWidth;
        QString text;
    };
    const Row rows[] = {
        {44, {"LabelDBVersion1", "LabelDBVersion11"}, {"LabelDBVersion", "LabelDBVersion2"}, 190, Languages::Cons_Version()},
        {64, {"LabelDBName1", "LabelDBName11"}, {"LabelDBName", "LabelDBName2"}, 280, Languages::Cons_Name()},
        {84, {"LabelDBSize1", "LabelDBSize11"}, {"LabelDBSize", "LabelDBSize2"}, 280, Languages::Cons_Size()},
        {104, {"LabelTotalProjects1", "LabelTotalProjects11"}, {"LabelTotalItems", "LabelTotalItems2"}, 280,
         Languages::Cons_TotalItems()},
        {124, {"LabelTotalFilter1", "LabelTotalFilter11"}, {"LabelTotalDoc", "LabelTotalDoc2"}, 280,
         Languages::Cons_Documents()},
    };
    // Indexed by side, row, then caption or value. The row order must match that of the rows
    // table, since the loop below uses the same r for both; reordering only one would put a text
    // into the wrong member.
    QLabel **labels[2][5][2] = {
        {{&LabelDBVersion1, &LabelDBVersion},
         {&LabelDBName1, &LabelDBName},
         {&LabelDBSize1, &LabelDBSize},
         {&LabelTotalProjects1, &LabelTotalItems},
         {&LabelTotalFilter1, &LabelTotalDoc}},
        {{&LabelDBVersion11, &LabelDBVersion2},
         {&LabelDBName11, &LabelDBName2},
         {&LabelDBSize11, &LabelDBSize2},
         {&LabelTotalProjects11, &LabelTotalItems2},
         {&LabelTotalFilter11, &LabelTotalDoc2}},
    };
    QFont small = font();
    small.setPixelSize(11);
    for (int side = 0; side < 2; ++side) {
        // The right panel is the left one shifted by 470: its box starts at 490 and its captions
        // at 504.
        const int offset = side * 470;
        auto *box = new QGroupBox(side == 0 ? WinSyncTexts::Cons_DBLocal() : WinSyncTexts::Cons_DBSelected(), this);
        box->setObjectName(side == 0 ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
        box->setGeometry(20 + offset, 14, 450, 280);
        (side == 0 ? GroupBox1 : GroupBox2) = box;
        // Read after setGeometry, because makeLabel needs the box's final position to convert
        // window coordinates.
        const QPoint origin = box->pos();
        for (int r = 0; r < 5; ++r) {
            const Row &row = rows[r];
            *labels[side][r][0] = makeLabel(box, origin, row.caption[side], {34 + offset, row.top, 140, 20}, row.text);
            *labels[side][r][1] =
                makeLabel(box, origin, row.value[side], {179 + offset, row.top, row.valueWidth, 20}, row.text);
        }
        QLabel *location = makeLabel(box, origin, side == 0 ? "LabelDBLocation" : "LabelDBLocation1",
                                     {34 + offset, 169, 100, 20}, Languages::Cons_Location());
        QLabel *colon = makeLabel(box, origin, side == 0 ? "Label2" : "Label3", {179 + offset, 169, 5, 20},
                                  QStringLiteral(":"));
        QLabel *path = makeLabel(box, origin, side == 0 ? "LabelDBPath" : "LabelDBPath2", {186 + offset, 174, 273, 80},
                                 QStringLiteral("Path"));
        path->setFont(small);
        path->setWordWrap(true);
        path->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (side == 0) {
            LabelDBLocation = location;
            Label2 = colon;
            LabelDBPath = path;
        } else {
            LabelDBLocation1 = location;
            Label3 = colon;
            LabelDBPath2 = path;
        }
    }

    // The last-change plates: transparent, never focused, drawn by the window.
    auto makePlate = [this](const char *name, int left, void (WinSync::*paint)(QPainter &)) {
        // The plate belongs to the window, not to a box: it spans 266 to 316 while the boxes end
        // at 294, and a box would clip it. Being made after the boxes, it is stacked above them.
        // Each is centred on its box: 120 + 125 and 20 + 225 both give 245.
        auto *plate = new ControlCanvas(this);
        plate->setObjectName(QString::fromLatin1(name));
        plate->setGeometry(left, 266, 250, 50);
        plate->setAttribute(Qt::WA_TranslucentBackground);
        plate->onPaint = [this, paint](QPainter &g) { (this->*paint)(g); };
        return plate;
    };
    CanvasDate1 = makePlate("CanvasDate1", 120, &WinSync::CanvasDate1_Paint);

    ButtonSync = new QPushButton(WinSyncTexts::Cons_Sync(), this);
    ButtonSync->setObjectName(QStringLiteral("ButtonSync"));
    ButtonSync->setGeometry(800, 430, 140, 20);
    ButtonSync->setDefault(true);
    connect(ButtonSync, &QPushButton::clicked, this, &WinSync::ButtonSync_Action);

    ButtonCancel = new QPushButton(Languages::Cons_Cancel(), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(708, 430, 80, 20);
    // Without this, Cancel would become the default button while it has the focus; now Return
    // keeps pressing ButtonSync.
    ButtonCancel->setAutoDefault(false);
    connect(ButtonCancel, &QPushButton::clicked, this, &WinSync::ButtonCancel_Action);

    CanvasDate2 = makePlate("CanvasDate2", 590, &WinSync::CanvasDate2_Paint);

    CheckSyncDel = new QCheckBox(WinSyncTexts::Cons_SyncDel(), this);
    CheckSyncDel->setObjectName(QStringLiteral("CheckSyncDel"));
    CheckSyncDel->setGeometry(20, 430, 676, 20);
    // Deleting is ticked at the start; SubUpdateInfos unticks it for states whose look asks for
    // that.
    CheckSyncDel->setChecked(true);

    CanvasSync = new KtButton(this);
    CanvasSync->setObjectName(QStringLiteral("CanvasSync"));
    // Centred in the 960 wide window (416 + 64 = 480) and overlapping both boxes, so it has to be
    // made after them to lie on top.
    CanvasSync->setGeometry(416, 220, 128, 128);
    CanvasSync->setAttribute(Qt::WA_TranslucentBackground);
    CanvasSync->Paint = [this](KtButton *, QPainter &g) { CanvasSync_Paint(g); };
    connect(CanvasSync, &KtButton::Action, this, [this](KtButton *) { CanvasSync_Action(); });

    ProgressSync = new QProgressBar(this);
    ProgressSync->setObjectName(QStringLiteral("ProgressSync"));
    ProgressSync->setGeometry(300, 395, 360, 20);
    // A provisional range; SubSynchronize replaces the maximum with a count of documents and pages
    // before it shows the bar.
    ProgressSync->setRange(0, 100);
    ProgressSync->setValue(0);
    ProgressSync->setTextVisible(false);
    ProgressSync->hide();

    LabelTitre = makeLabel(this, {}, "LabelTitre", {20, 328, 384, 22}, WinSyncTexts::Cons_SyncTitle());
    QFont bold = LabelTitre->font();
    bold.setBold(true);
    LabelTitre->setFont(bold);
}

WinSync::~WinSync() = default;

// ---------------------------------------------------------------- panels

QString WinSync::SubDBVersion(Database &db)
{
    return DatabaseInfo::SubDBVersion(db);
}

QString WinSync::SubTotalItems(Database &db)
{
    return DatabaseInfo::SubTotalItems(db);
}

QString WinSync::SubTotalDoc(Database &db)
{
    return DatabaseInfo::SubTotalDoc(db);
}

QString WinSync::SubFileSize(qint64 bytes)
{
    return DatabaseInfo::SubFileSize(bytes);
}

std::optional<qint64> WinSync::SubLastChange(Database &db)
{
    return DatabaseInfo::SubLastChange(db);
}

// The counts go to 0 together with the labels because SyncStates::decide and the progress maximum
// read these members, not the texts.
void WinSync::clearPanel(bool left)
{
    const QString empty = QStringLiteral(": ");
    const std::array<QLabel *, 5> values =
        left ? std::array<QLabel *, 5>{LabelDBVersion, LabelDBName, LabelDBSize, LabelTotalItems, LabelTotalDoc}
             : std::array<QLabel *, 5>{LabelDBVersion2, LabelDBName2, LabelDBSize2, LabelTotalItems2, LabelTotalDoc2};
    for (QLabel *l : values)
        l->setText(empty);
    (left ? LabelDBPath : LabelDBPath2)->setText(QStringLiteral("-"));
    (left ? TotalItems1 : TotalItems2) = 0;
    (left ? TotalDoc1 : TotalDoc2) = 0;
}

// Needs an open connection: db is dereferenced at once, so both callers check before they get
// here. Name, size and folder come from the file on disk, the rest from the connection. Counts are
// kept as numbers beside their formatted texts, for the decision and the progress maximum.
void WinSync::fillPanel(Database *db, const QString &path, bool left)
{
    const QFileInfo file(path);
    const QString prefix = QStringLiteral(": ");
    const qint64 items = DatabaseInfo::totalItems(*db), pages = DatabaseInfo::totalDoc(*db);
    (left ? LabelDBVersion : LabelDBVersion2)->setText(prefix + SubDBVersion(*db));
    (left ? LabelDBName : LabelDBName2)->setText(prefix + file.fileName());
    (left ? LabelDBSize : LabelDBSize2)->setText(prefix + SubFileSize(file.size()));
    (left ? LabelTotalItems : LabelTotalItems2)->setText(prefix + DatabaseInfo::countText(items));
    (left ? LabelTotalDoc : LabelTotalDoc2)->setText(prefix + DatabaseInfo::countText(pages));
    (left ? LabelDBPath : LabelDBPath2)->setText(QDir::toNativeSeparators(file.absolutePath()));
    (left ? TotalItems1 : TotalItems2) = items;
    (left ? TotalDoc1 : TotalDoc2) = pages;
    (left ? LastChange1 : LastChange2) = SubLastChange(*db);
}

void WinSync::SubDBInfo1()
{
    // A closed connection has no file: the open archive is absent.
    if (!LocalDB || !LocalDB->isOpen() || LocalDB->path().isEmpty()) {
        clearPanel(true);
        return;
    }
    fillPanel(LocalDB, LocalDB->path(), true);
}

void WinSync::SubDBInfo2()
{
    // The old connection is destroyed before its successor exists, so the window never holds two
    // on the chosen file. A plain assignment would construct the new one first.
    CheckDB.reset();
    CheckDB = std::make_unique<Database>();
    // CheckDB stays non-null even when opening fails. ButtonSync_Action can thus still pass it on,
    // and SubSynchronize tests isOpen before using its file.
    if (CheckDBFile.isEmpty() || !CheckDB->open(CheckDBFile, Database::Mode::ReadWrite)) {
        clearPanel(false);
        return;
    }
    fillPanel(CheckDB.get(), CheckDBFile, false);
}

void WinSync::paintPlate(QPainter &g, const QWidget *canvas, const std::optional<qint64> &stamp)
{
    const int w = canvas->width(), h = canvas->height();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(KtColor::rgbt(63, 63, 63, 63));
    g.drawRoundedRect(QRectF(0, 0, w, h), 9, 9);
    g.setBrush(Qt::NoBrush);
    g.setPen(KtColor::rgbt(16, 16, 16, 16));
    // The half-pixel inset keeps the one-pixel outline inside the canvas: at a width of 250 it
    // runs from 0.5 to 249.5 instead of being half cut off at the edges.
    g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 9, 9);

    // Draws centred text in black and then in white one pixel away, so that it stands out from the
    // plate. A text 100 wide on the 250 wide plate starts at 75. Both heights are baselines. The
    // width is measured with the painter's current font, so g.setFont must come before each call.
    auto drawTwice = [&](const QString &text, int shadowY, int y) {
        const int x = int((w - QFontMetrics(g.font()).horizontalAdvance(text)) / 2.0);
        g.setPen(QColor(0, 0, 0));
        g.drawText(x, shadowY, text);
        g.setPen(QColor(255, 255, 255));
        g.drawText(x, y, text);
    };
    QFont font = canvas->font();
    font.setBold(true);
    g.setFont(font);
    drawTwice(WinSyncTexts::Cons_LastChange(), 14, 15);

    // 20 points; a longer date and time (a long time format with its zone)
    // is drawn smaller rather than cut at the plate's edges.
    int size = 20;
    font.setPixelSize(size);
    g.setFont(font);
    // Stays the text when the side has no stamp, and goes through the same fitting as a date.
    QString line = WinSyncTexts::Cons_NotAvailable();
    if (stamp) {
        const QDateTime when = ChangeStamp::toDateTime(*stamp);
        line = KtDate::AutoDate(when.date(), false) + QStringLiteral("  ")
               + QLocale().toString(when.time(), QLocale::LongFormat);
    }
    // The line may take the width less 4 pixels on each side, 242 of 250. The size falls one pixel
    // at a time and stops at 10, even if the text is still wider then. The painter's font follows
    // at each step because drawTwice measures with it.
    while (size > 10 && QFontMetrics(font).horizontalAdvance(line) > w - 8) {
        font.setPixelSize(--size);
        g.setFont(font);
    }
    drawTwice(line, 41, 40);
}

void WinSync::CanvasDate1_Paint(QPainter &g)
{
    paintPlate(g, CanvasDate1, LastChange1);
}

void WinSync::CanvasDate2_Paint(QPainter &g)
{
    paintPlate(g, CanvasDate2, LastChange2);
}

// ---------------------------------------------------------------- states

void WinSync::SubUpdateInfos()
{
    // Both panels are read before the decision, which uses the stamps and counts they set.
    SubDBInfo1();
    SubDBInfo2();
    // Once SyncDir is Done a new comparison no longer replaces it, so the refresh after a mirror
    // shows the outcome and not another proposal.
    if (SyncDir < SyncStates::Done)
        SyncDir = SyncStates::decide(LastChange1, LastChange2, TotalItems1, TotalDoc1, TotalItems2, TotalDoc2);

    // The ordinary look is restored first, because the state below only adds its differences;
    // otherwise red text, a hidden Cancel or an OK caption would linger from the state before.
    setInfoLook(LabelInfo, false);
    ProgressSync->hide();
    ButtonCancel->show();
    ButtonSync->setText(WinSyncTexts::Cons_Sync());

    if (const std::optional<SyncStates::Look> look = SyncStates::look(SyncDir)) {
        const QString info = WinSyncTexts::syncInfo(look->info);
        // SyncLastError has to be filled before this runs, which is why tellFailure precedes the
        // done callback in SubSynchronize.
        LabelInfo->setText(Languages::forDisplay(look->errorLook ? SyncStates::errorText(info, SyncLastError) : info));
        if (look->errorLook)
            setInfoLook(LabelInfo, true);
        if (look->okCaption)
            ButtonSync->setText(QStringLiteral("OK"));
        ButtonSync->setEnabled(look->syncEnabled);
        ButtonCancel->setVisible(look->cancelVisible);
        CheckSyncDel->setEnabled(look->deleteEnabled);
        // Only ever unticks: no later state puts the tick back, so that is left to the user.
        if (look->clearDelete)
            CheckSyncDel->setChecked(false);
    }
    // The canvases draw from LastChange1, LastChange2 and SyncDir when painted, so changed values
    // show only after a repaint is requested.
    CanvasDate1->update();
    CanvasDate2->update();
    CanvasSync->update();
}

void WinSync::CanvasSync_Paint(QPainter &g)
{
    const int w = CanvasSync->width(), h = CanvasSync->height();
    const QRectF frame(0.5, 0.5, w - 1, h - 1);
    // The pressed background is filled first so that the picture and the frame lie over it.
    if (CanvasSync->isEnabled() && CanvasSync->WinActive() && CanvasSync->Pressed()) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::KtcontrolColor());
        g.drawRoundedRect(QRectF(0, 0, w, h), 8, 8);
    }
    if (const std::optional<SyncStates::Look> look = SyncStates::look(SyncDir))
        KtModule::DrawRetina(&g, Pictures::byName(QString::fromLatin1(look->picture)), 0, 0);
    g.setBrush(Qt::NoBrush);
    g.setPen(KtColor::KtcontrolColor());
    g.drawRoundedRect(frame, 8, 8);
}

void WinSync::CanvasSync_Action()
{
    if (m_running)
        return;
    // The new direction is shown here directly and not through SubUpdateInfos, which would run the
    // comparison again and overwrite the user's choice.
    SyncDir = SyncStates::afterArrow(SyncDir);
    ButtonSync->setEnabled(true);
    if (SyncDir == SyncStates::LocalToSelected || SyncDir == SyncStates::SelectedToLocal)
        LabelInfo->setText(Languages::forDisplay(WinSyncTexts::syncInfo(SyncDir)));
    CanvasSync->update();
}

// What a press does depends on SyncDir: the two directions start a mirror, while UpToDate, Done
// and Failed close the window. The mirror cases return early, since the run is still going on and
// mirrorEnded calls the hook later; the others fall out of the switch to the hook at the end.
void WinSync::ButtonSync_Action()
{
    if (m_running)
        return;
    // The mirror cases dereference CheckDB, so an unopened connection stands in when no refresh
    // has made one.
    if (!CheckDB)
        CheckDB = std::make_unique<Database>();
    switch (SyncDir) {
    case SyncStates::UpToDate:
    case SyncStates::Done:
        close();
        break;
    case SyncStates::LocalToSelected:
    case SyncStates::SelectedToLocal: {
        const bool toLocal = SyncDir == SyncStates::SelectedToLocal;
        // Only a missing object is caught here, before it would be dereferenced below. A
        // connection that exists but is closed goes on to SubSynchronize, which reports it itself.
        if (!LocalDB) {
            // No archive is open: there is nothing to mirror from or into.
            SyncLastError = DatabaseMirror::notConnected(nullptr).message;
            mirrorEnded(false, toLocal);
            return;
        }
        // The direction is captured by value because mirrorEnded overwrites SyncDir with the
        // outcome before it needs to know which side was written.
        auto done = [this, toLocal](bool ok) { mirrorEnded(ok, toLocal); };
        if (toLocal)
            SubSynchronize(*CheckDB, *LocalDB, CheckSyncDel->isChecked(), done);
        else
            SubSynchronize(*LocalDB, *CheckDB, CheckSyncDel->isChecked(), done);
        // The list is read again once the mirror has ended.
        return;
    }
    case SyncStates::Failed:
        SyncDir = SyncStates::UpToDate;
        close();
        break;
    default:
        break;
    }
    // Also reached after close(): Qt puts off the deletion asked for by WA_DeleteOnClose until
    // this handler has returned, so the member still exists.
    if (ReadItemHook)
        ReadItemHook();
}

void WinSync::mirrorEnded(bool ok, bool toLocal)
{
    // Set before the refresh, which reads it to choose the look. The refresh also opens CheckDB
    // anew, so the panels show the counts after the mirror.
    SyncDir = ok ? SyncStates::Done : SyncStates::Failed;
    SubUpdateInfos();
    // The open archive now holds other books and documents: read them
    // again as after opening it.
    if (ok && toLocal && LocalRewrittenHook)
        LocalRewrittenHook();
    // Runs after a failure too, and after LocalRewrittenHook, so the list is read once the books
    // are up to date.
    if (ReadItemHook)
        ReadItemHook();
}

void WinSync::ButtonCancel_Action()
{
    // A running mirror cannot be cancelled; the press is ignored until it has ended.
    if (!m_running)
        close();
}

bool WinSync::running()
{
    // exists() comes first, so that asking neither creates a window nor dereferences an empty
    // pointer.
    return exists() && g_instance->isRunning();
}

// Returns as soon as the worker is started; the outcome arrives through done. The two connections
// serve only for their isOpen state and their paths. SyncDir must still hold the direction that
// matches source, because it picks whose counts size the progress bar.
void WinSync::SubSynchronize(Database &source, Database &destination, bool deleteMissing,
                             std::function<void(bool ok)> done)
{
    LabelInfo->clear();
    ProgressSync->setValue(0);
    // The source's documents and pages, twice over when the deletion passes
    // walk the destination too.
    qint64 maximum = SyncDir == SyncStates::LocalToSelected ? TotalItems1 + TotalDoc1 : TotalItems2 + TotalDoc2;
    if (deleteMissing)
        maximum *= 2;
    // The sum is doubled in 64 bits and then cut to what the bar's int can hold: 120 documents and
    // 3000 pages give 3120, or 6240 with deletion, while 3000000000 would become 2147483647.
    maximum = std::clamp<qint64>(maximum, 0, INT_MAX);
    // An empty source gives 0, and with minimum and maximum both 0 Qt shows a busy indicator
    // instead of a share.
    ProgressSync->setMaximum(int(maximum));
    ProgressSync->show();

    // A side without an open connection has no file to open behind the
    // window: it fails as the mirror would, nothing written.
    for (Database *side : {&source, &destination}) {
        // The message is stored before done, which displays it. This path calls done at once,
        // before the window is locked, and emits no runEnded.
        if (!side->isOpen()) {
            tellFailure(DatabaseMirror::notConnected(side), destination.path());
            done(false);
            return;
        }
    }
    // Locked before the worker starts, so the window cannot be closed while a result is still to
    // come back to it.
    setRunning(true);

    // Each side is opened anew on the mirror's thread: the window's own
    // connections stay on the window's thread, and the window goes on
    // answering while the mirror writes.
    const QString from = source.path(), to = destination.path();
    // Copied for the worker, which must not touch the widgets. Despite its name it holds the bar's
    // maximum, which need not be 100.
    const int to100 = int(maximum);
    QFuture<DatabaseMirror::Result> run =
        Behind::run([from, to, deleteMissing, to100](QPromise<DatabaseMirror::Result> &promise) {
            // Local to the worker function, so both connections are made, used and destroyed on
            // the same thread.
            Database src, dst;
            src.open(from, Database::Mode::ReadWrite);
            dst.open(to, Database::Mode::ReadWrite);
            promise.setProgressRange(0, to100);
            int value = 0;
            DatabaseMirror::Hooks hooks;
            hooks.step = [&]() {
                // The maximum is estimated from the source alone, so there can be more steps than
                // it allows for. With a maximum of 200, step 201 and later ones leave the bar at
                // 200.
                if (value < to100)
                    promise.setProgressValue(++value);
            };
            promise.addResult(DatabaseMirror::run(src, dst, deleteMissing, hooks));
        });
    auto *progress = new QFutureWatcher<DatabaseMirror::Result>(this);
    // Connected before setFuture, so that progress reported early is not missed. The watcher lives
    // on the window's thread and delivers the values there.
    connect(progress, &QFutureWatcherBase::progressValueChanged, ProgressSync, &QProgressBar::setValue);
    progress->setFuture(run);
    Behind::ended(run, this, [this, to, progress, done = std::move(done)](const QFuture<DatabaseMirror::Result> &f) {
        progress->deleteLater();
        // A run that ended without delivering a result, for example by an exception, has nothing
        // to read and is treated as a failure to connect.
        const DatabaseMirror::Result result =
            f.resultCount() > 0 ? f.result() : DatabaseMirror::notConnected(nullptr);
        // Filled whatever the outcome, as the steps may have stopped short of the estimate.
        ProgressSync->setValue(ProgressSync->maximum());
        // Unlocking enables all four controls, so it must come before done, whose refresh then
        // disables those the new state does not allow. In the reverse order it would undo that.
        setRunning(false);
        if (!result.ok)
            tellFailure(result, to);
        // Sent when the window is unlocked but before done, so a listener still finds the
        // direction in SyncDir and not yet the outcome.
        emit runEnded();
        done(result.ok);
    });
}

// Chooses one text for SyncLastError, testing for a file that is no archive, then for a refused
// write, and otherwise taking the mirror's own message. Nothing is shown here; the text appears
// when SubUpdateInfos meets a state with the error look.
void WinSync::tellFailure(const DatabaseMirror::Result &result, const QString &destination)
{
    if (result.failure == DatabaseMirror::Failure::NotArchive)
        SyncLastError = Languages::Cons_RestoreError1();
    else if (StoreText::isWriteFailure(result.code, result.systemCode, destination))
        // A write the destination's disk refused (a full disk, a size
        // limit, a read-only file): its cause, its path, nothing lost,
        // on as few lines as the window's information has room for.
        SyncLastError = StoreText::writeFailureExplanation(destination, result.code, result.message,
                                                           result.systemCode, StoreText::Unchanged::Database)
                            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        SyncLastError = result.message;
}

void WinSync::setRunning(bool running)
{
    // Disabling the controls is not enough, since Escape and the close box bypass them; closeEvent
    // and reject consult this flag.
    m_running = running;
    for (QWidget *w : std::initializer_list<QWidget *>{ButtonSync, ButtonCancel, CanvasSync, CheckSyncDel})
        w->setEnabled(!running);
}

// ---------------------------------------------------------------- opening

void WinSync::SubOpen(const QString &file)
{
    // close() and not a bare return, so that the window instance() has just made is destroyed and
    // does not linger unseen.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        close();
        return;
    }
    // Must be set before the refresh, because SubDBInfo2 opens the file named here.
    CheckDBFile = file;
    SubUpdateInfos();
    // Returns when the window has closed; it is gone then.
    KtModule::KtShowWithinMain(this, true);
}

void WinSync::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    MainWindowLink::coverWhenActivated(this, event);
}

void WinSync::closeEvent(QCloseEvent *event)
{
    // Accepting the event would destroy the window while the worker is still writing, and its
    // outcome would reach neither the hooks nor the user.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WinSync::reject()
{
    // Escape calls reject() directly without a close event first, so the guard in closeEvent would
    // not stop it.
    if (!m_running)
        QDialog::reject();
}
