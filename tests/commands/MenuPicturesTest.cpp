// Pictures of the document list's menus for a person to judge, in the light
// and the dark appearance: the document menu with its book submenu open, the
// trash menu, the header menu and the rename bubble. Written to
// doclist_menus/ in the build folder.

#include "QStringPrinter.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtRename.h"
#include "commands/ListMenuWidgets.h"
#include "commands/ListMenus.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// setColor without a group sets the role for all groups. The disabled text colour therefore has to
// come after the general one, which would overwrite it.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 55));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(10, 95, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    return p;
}

// The menus are grabbed without having been shown, so style and size are applied by hand first.
QImage grab(QWidget &w)
{
    w.ensurePolished();
    w.adjustSize();
    return w.grab().toImage();
}

// The menu with the submenu of that caption drawn open beside it.
QImage menuWithSubmenu(QMenu &menu, const QString &submenu)
{
    const QImage main = grab(menu);
    QImage sub;
    int top = 0;
    for (QAction *a : menu.actions()) {
        // Found by its caption, so the text has to match the language in force. The entry's top
        // edge is where the submenu is drawn.
        if (a->menu() && a->text() == submenu) {
            sub = grab(*a->menu());
            top = menu.actionGeometry(a).top();
        }
    }
    // The submenu overlaps the menu by 4 pixels. A menu of 200 by 250 with a submenu of 150 by 180
    // at top 120 gives 346 by 300, the submenu starting at x 196.
    QImage out(main.width() + sub.width() - 4, std::max(main.height(), top + sub.height()),
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area beside and below the menus has to be
    // cleared.
    out.fill(Qt::transparent);
    QPainter g(&out);
    g.drawImage(0, 0, main);
    if (!sub.isNull())
        g.drawImage(main.width() - 4, top, sub);
    return out;
}

// The folder picture is fitted into 32 by 32 with its proportions kept. If there is none, scaling
// a null image gives null again and the bookmark icon is tinted instead.
QImage bookIcon(const QColor &colour)
{
    const QImage folder = Pictures::PicFolder().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return KtModule::tinted(folder.isNull() ? KtModule::IcBookmark : folder, colour);
}

} // namespace

// Builds four pictures per appearance from the same input and saves them under the suffixes -light
// and -dark. The test itself checks only that each is wider than 100 pixels and could be written.
TEST(MenuPicturesTest, ListMenusInBothAppearances)
{
    // The caption "Type de documents" looked up below is French, so the language has to be set
    // before the menus are built.
    Languages::setLanguage(QStringLiteral("FR"));
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/doclist_menus");
    QDir().mkpath(folder);
    // Kept because the palette belongs to the whole application; it serves the light pass and is
    // put back at the end.
    const QPalette light = QApplication::palette();

    ListMenus::RowMenuInput in;
    in.selCount = 1;
    // Creates 21 empty cells, so the ones not filled below stay empty and can be assigned by
    // index, up to cell 13 for the trash menu.
    in.current = QStringList(21);
    in.current[1] = QStringLiteral("Garage Müller & Fils");
    in.current[2] = QStringLiteral("Service 2024");
    in.current[3] = QStringLiteral("Voiture");
    in.current[4] = QStringLiteral("05.03.24");
    in.current[6] = QStringLiteral("1'234.50");
    in.clickedBook = QStringLiteral("RE");
    in.clickedCategory = QStringLiteral("Voiture");
    in.books = {{"IN", "Factures"}, {"RE", "Quittances"}, {"WA", "Bons de garantie"}, {"DO", "Documents"},
                {"US", "Contrats"}, {"01", "Impôts"}};
    in.categories = {QStringLiteral("Assurances"), QStringLiteral("Maison"), QStringLiteral("Voiture")};
    in.categoryCaption = QStringLiteral("Catégorie");
    in.targets = {{QStringLiteral("Archive 2023"), QString()}, {QStringLiteral("Famille"), QString()}};
    // Hue is a fraction of the colour circle: 0.58 is about 209 degrees, a blue, and 0.33 about
    // 119, a green. The last entry has no saturation and is a grey.
    const QHash<QString, QColor> colours = {{"IN", QColor::fromHsvF(0.58, 1, 0.85)},
                                            {"RE", QColor::fromHsvF(0.33, 1, 0.85)},
                                            {"WA", QColor::fromHsvF(0.08, 1, 0.85)},
                                            {"DO", QColor::fromHsvF(0.75, 1, 0.85)},
                                            {"US", QColor::fromHsvF(0.0, 1, 0.85)},
                                            {"01", QColor::fromHsvF(0, 0, 0.4)}};

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? darkPalette() : light);
        // Refreshed after each palette change, here and when the light palette is restored.
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
        // Captured by reference, so it must not outlive this pass. A book without an entry in the
        // table would get an invalid colour.
        const auto iconFor = [&](const ListMenus::Entry &e) {
            return ListMenuWidgets::entryIcon(e, [&](const QString &book) { return bookIcon(colours.value(book)); });
        };
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");

        QMenu document;
        ListMenuWidgets::fill(document, ListMenus::rowMenu(in), iconFor);
        const QImage documentPicture = menuWithSubmenu(document, QStringLiteral("Type de documents"));

        // A copy, so the mark in cell 13 that makes this the trash menu does not reach the
        // document menu of the next pass.
        ListMenus::RowMenuInput trash = in;
        trash.current[13] = QStringLiteral("X");
        QMenu trashMenu;
        ListMenuWidgets::fill(trashMenu, ListMenus::rowMenu(trash), iconFor);
        const QImage trashPicture = menuWithSubmenu(trashMenu, Languages::Cons_CopyField());

        // The braces set all 13 flags to false; one hidden column then shows how the header menu
        // presents it.
        std::array<bool, 13> hidden{};
        hidden[7] = true;
        QMenu header;
        ListMenuWidgets::fill(header, ListMenus::headerMenu(QStringLiteral("Catégorie"), QStringLiteral("Échéance"),
                                                            hidden));
        const QImage headerPicture = grab(header);

        // The bubble is a child of this widget, so grabbing the owner draws both, the bubble at
        // its place on the palette's background.
        QWidget owner;
        owner.resize(420, 200);
        owner.setAutoFillBackground(true);
        KtRename bubble(&owner);
        bubble.FieldName->setText(QStringLiteral("Libellé"));
        bubble.move(60, 40);
        bubble.show();
        const QImage renamePicture = owner.grab().toImage();

        const std::pair<const char *, QImage> pictures[] = {{"document-menu", documentPicture},
                                                            {"trash-menu", trashPicture},
                                                            {"header-menu", headerPicture},
                                                            {"rename-bubble", renamePicture}};
        for (const auto &[name, picture] : pictures) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(name) + suffix;
            EXPECT_GT(picture.width(), 100) << name;
            EXPECT_TRUE(picture.save(path)) << qPrintable(path);
        }
    }
    // Later tests in the same process would otherwise inherit the dark palette and the French
    // texts.
    QApplication::setPalette(light);
    KtColor::KtdarkMode(KtColor::Refresh);
    Languages::setLanguage(QString());
}
