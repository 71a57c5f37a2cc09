// The main window's answers to the document list's events: the selection
// (toolbar, page counters, totals, tag window, status line, preview), the
// double click, the File menu's entries while the list has the focus, the
// keys the list leaves to its owner, the detail text, thumbnail and page
// count of a document, the view mode and the two colours the list paints
// with.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "commands/DocumentCommands.h"
#include "commands/ListCommandRules.h"
#include "app/DocumentId.h"
#include "controls/KeyCodes.h"
#include "controls/KtSearchField.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "output/OutputPart.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"
#include "texts/SharedTexts.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTreeView>

namespace {

// The row is tested first, so the list is not asked for a cell when there is no current row (-1).
bool inTrash(const KtListBox &list, int row)
{
    return row >= 0 && list.Cell(row, 13).compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Brings everything that depends on the selection up to date: page counters and buttons, toolbar,
// page labels, then the totals, the tag window and the preview.
void Main::KtListItems_Change()
{
    // Cleared before anything else, so the page counts of the document selected before do not
    // linger.
    ActualPage = 0;
    TotalPage = 0;
    for (MenuButton *b : {BouttonPrevious, BouttonNext}) {
        if (b)
            b->setEnabled(false);
    }
    const int current = KtListItems->ListIndex();
    const ListCommandRules::Toolbar t =
        ListCommandRules::toolbar(current, KtListItems->SelCount(), inTrash(*KtListItems, current));
    const std::pair<MenuButton *, bool> buttons[] = {
        {ButtonViewDoc, t.view}, {ButtonEdit, t.edit}, {ButtonDelete, t.remove},
        {ButtonPrint, t.print},  {ButtonShare, t.share}};
    for (const auto &[button, on] : buttons) {
        // Each button may be absent, so the pointers are tested here as for the page buttons above
        // and the labels below.
        if (button)
            button->setEnabled(on);
    }
    if (t.emptyPageLabels) {
        const QString none = Languages::Cons_Page() + QStringLiteral(" 0/0");
        for (QLabel *label : {TextPage, TextPageView}) {
            if (label)
                label->setText(none);
        }
    }
    SubCurrencySel();
    // The refresh is asked for only while the tag window is open.
    if (KtModule::WinTagsOpen)
        emit tags()->tagWindowRefreshRequested();
    SubCurrencyTotal();
    // The preview is read only while the list page (0) is shown; a selection change behind the
    // document view or the entry form does not load it.
    if (MainPage->currentIndex() == 0)
        SubReadPreview();
}

void Main::KtListItems_DoubleClick(KtListBox *, int)
{
    const int current = KtListItems->ListIndex();
    // Opening needs exactly one selected document and a current row to take its key from.
    if (KtListItems->SelCount() != 1 || current < 0)
        return;
    const QString id = KtListItems->Cell(current, ListRow::KeyColumn);
    // The user's option picks the target: 0 the document view, 1 the entry form, 2 the preview;
    // any other value does nothing.
    switch (DoubleClickOption) {
    case 0:
        SubReadView(id);
        break;
    case 1:
        SubRecordEdit(id);
        break;
    case 2:
        output()->SubOpenInPreview(id);
        break;
    default:
        break;
    }
}

// Runs as the list's own menu step, which SubCommandsOpen registers to follow the window's while
// the list has the focus. That is why the focus is set to true below without being tested.
void Main::KtListItems_EnableMenuItems(KtListBox *)
{
    MenuRules::MainWindowState state;
    state.selCount = KtListItems->SelCount();
    state.listIndex = KtListItems->ListIndex();
    state.mainPage = MainPage->currentIndex();
    state.listHasFocus = true;
    const QHash<QString, bool> all = MenuRules::mainWindowEnabling(state);
    QHash<QString, bool> list;
    // Only these five entries are passed on out of the full result. A name missing from that
    // result would come out as false, so the spelling has to match the one MenuRules uses.
    for (const char *name : {"FichierDisplay", "FichierEdit", "FichierPrint", "FichierRemove", "FichierTypeDoc"})
        list.insert(QLatin1String(name), all.value(QLatin1String(name)));
    MainMenu::instance()->applyEnabled(list);
}

// ListCommandRules::key decides and this method carries the decision out, so a new KeyAction needs
// a case here as well.
bool Main::KtListItems_KeyDown(KtListBox *list, const QString &key)
{
    const int current = KtListItems->ListIndex();
    // The modifiers come from the list that sent the key; without one the key counts as pressed
    // with none.
    const ListCommandRules::KeyAnswer answer = ListCommandRules::key(
        key, current, KtListItems->SelCount(), Keys::isTyping(list ? list->KeyModifiers : Qt::NoModifier));
    switch (answer.action) {
    case ListCommandRules::KeyAction::None:
        break;
    case ListCommandRules::KeyAction::ClearSearch:
        KtSearchField1->setText(QString());
        break;
    case ListCommandRules::KeyAction::FocusSourceList:
        sourceList()->ListDB->setFocus();
        break;
    case ListCommandRules::KeyAction::Remove:
        SubRemoveCurrent();
        break;
    case ListCommandRules::KeyAction::View:
        // The rules give View only for a single selection with a current row, so current is a
        // valid row here.
        SubReadView(KtListItems->Cell(current, ListRow::KeyColumn));
        break;
    case ListCommandRules::KeyAction::TypeIntoSearch:
        KtSearchField1->AddText(key);
        break;
    }
    // Separate from the action: for Left and Right the focus has already moved, yet false goes
    // back to the list.
    return answer.handled;
}

// A row key that names no document gives an empty text without a query; the picture and page count
// below treat it the same way, with a null image and 0.
QString Main::KtListItems_GetRowDetail(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    return id ? DocumentCommands::detailText(db, *id) : QString();
}

QImage Main::KtListItems_GetRowPicture(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    if (!id)
        return QImage();
    const QByteArray jpeg = DocumentCommands::thumbnail(db, *id);
    // A document without a thumbnail gives a null image, and so do bytes that Qt cannot decode.
    return jpeg.isEmpty() ? QImage() : QImage::fromData(jpeg);
}

int Main::KtListItems_GetRowDoc(KtListBox *, const QString &rowKey)
{
    const std::optional<qint64> id = DocumentId::read(rowKey);
    return id ? DocumentCommands::pageCount(db, *id) : 0;
}

void Main::KtListItems_ModeChanged(KtListBox *list)
{
    // The mode remembered for this view.
    const int mode = list->DisplayMode;
    // The mode is used as an index, so one outside the remembered views is ignored.
    if (mode >= 0 && mode < int(PreviewMode.size()))
        SubSetPreviewMode(PreviewMode[size_t(mode)]);
}

void Main::KtListItems_AccentColor(KtListBox *, QColor &colour)
{
    // The window's accent colour (the system's until the window paints),
    // seen through a quarter of transparency.
    const QColor accent = (myAccentColor.isValid() ? myAccentColor : KtColor::KtaccentColor()).toRgb();
    colour = KtColor::rgbt(accent.red(), accent.green(), accent.blue(), 64);
}

QColor Main::KtListItems_TypeColor(KtListBox *, const QString &bookCode)
{
    // The book colours are keyed without case.
    return sourceList()->Var_Color.value(bookCode, KtColor::KtframeColor());
}
