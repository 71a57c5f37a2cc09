// The accessors of the named entries of the main window's menu bar: each
// returns the entry of its own name that the window's menu bar holds now.

#include "mainwindow/ToolbarPart.h"

#include "texts/MainMenu.h"

#include <QAction>

namespace {

// Fetches menu entries by name on each call, so an accessor gives the entry the menu bar holds at
// that moment. One macro argument becomes both the method's name and the string looked up, which
// keeps the two identical. Nothing is cached here, and a pointer that a caller has kept is not
// updated.
QAction *menuEntry(const char *name)
{
    return MainMenu::instance()->entry(QString::fromLatin1(name));
}

} // namespace

// The # operator turns the argument into a string: HelpMenu yields ToolbarPart::HelpMenu(), which
// returns menuEntry("HelpMenu").
#define VELLUMRY_MENU_ENTRY(name)                                                                                     \
    QAction *ToolbarPart::name() const                                                                                \
    {                                                                                                                 \
        return menuEntry(#name);                                                                                      \
    }

// A new line here also needs a const declaration of the same name in ToolbarPart. The compiler
// checks that declaration but not the menu, since the entry is matched by its string at run time.
VELLUMRY_MENU_ENTRY(HelpMenu)
VELLUMRY_MENU_ENTRY(HelpUserGuide)
VELLUMRY_MENU_ENTRY(HelpOnWeb)
VELLUMRY_MENU_ENTRY(HelpSep)
VELLUMRY_MENU_ENTRY(HelpResetMSG)
VELLUMRY_MENU_ENTRY(HelpAbout)
VELLUMRY_MENU_ENTRY(WindowMenu)
VELLUMRY_MENU_ENTRY(WindowMain)
VELLUMRY_MENU_ENTRY(UntitledSeparator3)
VELLUMRY_MENU_ENTRY(WindowFullScreen)
VELLUMRY_MENU_ENTRY(UntitledSeparator2)
VELLUMRY_MENU_ENTRY(WindowZoom)
VELLUMRY_MENU_ENTRY(WindowDock)
VELLUMRY_MENU_ENTRY(EditMenu)
VELLUMRY_MENU_ENTRY(EditPrefs)
VELLUMRY_MENU_ENTRY(EditSelectAll)
VELLUMRY_MENU_ENTRY(UntitledMenu0)
VELLUMRY_MENU_ENTRY(EditClear)
VELLUMRY_MENU_ENTRY(EditPaste)
VELLUMRY_MENU_ENTRY(EditCopy)
VELLUMRY_MENU_ENTRY(EditCut)
VELLUMRY_MENU_ENTRY(FileMenu)
VELLUMRY_MENU_ENTRY(FileQuit)
VELLUMRY_MENU_ENTRY(WindowClose)
VELLUMRY_MENU_ENTRY(FichierPrintList)
VELLUMRY_MENU_ENTRY(FichierPrint)
VELLUMRY_MENU_ENTRY(UntitledSeparator1)
VELLUMRY_MENU_ENTRY(FichierEmptyTrash)
VELLUMRY_MENU_ENTRY(FichierExport)
VELLUMRY_MENU_ENTRY(FichierSync)
VELLUMRY_MENU_ENTRY(FichierRestore)
VELLUMRY_MENU_ENTRY(FichierBackup)
VELLUMRY_MENU_ENTRY(UntitledSeparator0)
VELLUMRY_MENU_ENTRY(FichierGroup)
VELLUMRY_MENU_ENTRY(FichierTags)
VELLUMRY_MENU_ENTRY(FichierCategory)
VELLUMRY_MENU_ENTRY(FichierTypeDoc)
VELLUMRY_MENU_ENTRY(FichierRemove)
VELLUMRY_MENU_ENTRY(FichierEdit)
VELLUMRY_MENU_ENTRY(FichierDisplay)
VELLUMRY_MENU_ENTRY(UntitledSeparator)
VELLUMRY_MENU_ENTRY(FichierAdd)

#undef VELLUMRY_MENU_ENTRY
