// The main window's binding of the commands on selected documents: the
// document list's events and questions, the File menu's commands that act
// on the list's documents, and the list's headings.

#include "mainwindow/Main.h"

#include "doclist/KtListBox.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"

#include <QPointer>

void Main::SubCommandsOpen()
{
    KtListBox *list = KtListItems;
    if (!list)
        return;
    // Change is bound with the list itself (SubListOpen).
    connect(list, &KtListBox::DoubleClick, this, &Main::KtListItems_DoubleClick);
    connect(list, &KtListBox::CellClick, this, &Main::KtListItems_CellClick);
    connect(list, &KtListBox::HeaderPressed, this, &Main::KtListItems_HeaderPressed);
    connect(list, &KtListBox::HeaderMenu, this, &Main::KtListItems_HeaderMenu);
    connect(list, &KtListBox::ModeChanged, this, &Main::KtListItems_ModeChanged);
    list->KeyDown = [this](const QString &key) { return KtListItems_KeyDown(key); };
    list->GetRowDetail = [this](const QString &key) { return KtListItems_GetRowDetail(key); };
    list->GetRowPicture = [this](const QString &key) { return KtListItems_GetRowPicture(key); };
    list->GetRowDoc = [this](const QString &key) { return KtListItems_GetRowDoc(key); };
    list->AccentColor = [this](QColor &colour) { KtListItems_AccentColor(colour); };
    list->TypeColor = [this](const QString &code) { return KtListItems_TypeColor(code); };

    MainMenu *menu = MainMenu::instance();
    menu->setUpdateStep(list, [this]() { KtListItems_EnableMenuItems(); });
    // The generated book and category entries outlive any one window.
    const QPointer<Main> self(this);
    menu->moveToBook = [self](const QString &code) {
        if (self)
            self->SubUpdateTypeAll(code);
    };
    menu->setCategory = [self](const QString &category) {
        if (self)
            self->SubUpdateCategory(category);
    };
    menu->bind(this, QStringLiteral("FichierRemove"), [this]() {
        SubRemoveCurrent();
        return true;
    });
    menu->bind(this, QStringLiteral("FichierEmptyTrash"), [this]() {
        SubConfirmEmptyTrash();
        return true;
    });
    menu->bind(this, QStringLiteral("FichierGroup"), [this]() {
        SubGroupItems();
        return true;
    });

    connect(this, &Main::captionsChanged, this, &Main::SubListHeadings);
    connect(this, &Main::hiddenColumnsChanged, this, &Main::SubListHeadings);
    SubListHeadings();
}

void Main::SubListHeadings()
{
    KtListBox *list = KtListItems;
    if (!list)
        return;
    const QString headings[] = {Var_Company,          Var_Reference,
                                Var_Category,         Var_Date,
                                Var_Date2,            Languages::Cons_Amount(),
                                Languages::Cons_WarrantyEnd(), Languages::Cons_Contracts()};
    for (int c = 1; c <= 8; ++c)
        list->Heading[size_t(c)] = headings[c - 1];
    for (const int c : {3, 5, 7, 8})
        list->HideColumn[size_t(c)] = ListHideColumn[size_t(c)];
    list->NewWidth = true;
    list->update();
    if (list->CanvasHeader)
        list->CanvasHeader->update();
}
