/*
 * Builds a fixed document list in a KtListBox and paints it off screen. setUp gives the list its
 * size, columns and icons, appends the rows through addRow, then installs the callbacks; after
 * that paintCanvas and paintHeader each run the matching paint handler on a fresh image. Row
 * texts, thumbnails and page counts are computed from the row number or document id, so the same
 * row count gives the same data on each run. Two callbacks hold a reference to Owner, which must
 * outlive them.
 */
#pragma once
// A small document list for the paint tests and the paint benchmark: rows of
// every kind (selected, in the trash, with contracts and warranties), book
// icons, and an owner that answers pictures, page counts and details.

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "doclist/KtListBox.h"
#include "doclist/ListPaintCache.h"

#include <QImage>
#include <QPainter>
#include <QString>

namespace ListPaintFixture {

// Colour of the thumbnail of document `id` (its border is darker).
inline QColor thumbColour(int id)
{
    // 47 shares no factor with 360, so a hue comes back only after 360 ids: id 100 gives 4700 %
    // 360 = 20, id 101 gives 67. Ids must not be negative, since fromHsv takes hues from 0 to 359.
    return QColor::fromHsv((id * 47) % 360, 160, 220);
}

// A 380 x 520 thumbnail: a coloured page with a few dark lines of "text".
inline QImage thumbnail(int id)
{
    QImage img(380, 520, QImage::Format_RGB32);
    img.fill(thumbColour(id));
    QPainter p(&img);
    p.setPen(QPen(thumbColour(id).darker(160), 6));
    for (int y = 60; y < 200; y += 24)
        p.drawLine(40, y, 340, y);
    // Half of the 6-wide pen falls outside the rectangle, so the inset of 3 keeps the whole border
    // inside the image.
    p.drawRect(3, 3, 373, 513);
    return img;
}

// Book icon: a 32 x 32 coloured rounded square.
inline QImage bookIcon(const QColor &c)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; this fill also keeps the margin and the rounded corners
    // clear.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 4, 28, 24), 5, 5);
    return img;
}

// The order pairs each code with the colour at the same index in setUp; r % 4 in addRow and the
// icon loop both rely on four entries.
inline const char *const Books[] = {"IN", "RE", "WA", "DO"};

// Document ids are 100 + row. Documents whose id ends in 4 have no picture;
// ids ending in 2 or 7 have several pages.
inline int pagesOf(int id)
{
    return id % 10 == 2 ? 3 : id % 10 == 7 ? 12 : 1;
}

// Appends row r and fills its cells. Remainders of r by different numbers decide which optional
// cells are set, so the combinations vary from row to row. r must not be negative, as it indexes
// the tables.
inline void addRow(KtListBox &list, int r)
{
    static const char *const companies[] = {"Electricité du Sud",     "Garage Martin",
                                            "Assurance Habitat Plus", "Pharmacie Centrale",
                                            "Télécom Réseau",         "Librairie des Arts",
                                            "Plombier Dupont et fils, dépannage 24h/24"};
    static const char *const categories[] = {"Energie", "Voiture", "Assurance", "Santé",
                                             "Internet", "Livres"};
    const QString book = QString::fromLatin1(Books[r % 4]);
    list.AddRow(book);
    const int i = list.LastIndex();
    const int id = 100 + r;
    list.Cell(i, 1, QString::fromUtf8(companies[r % 7]));
    list.Cell(i, 2, QStringLiteral("F-2026-%1").arg(id, 4, 10, QLatin1Char('0')));
    list.Cell(i, 3, QString::fromUtf8(categories[r % 6]));
    list.Cell(i, 4, QStringLiteral("%1/03/2026").arg(1 + r % 28, 2, 10, QLatin1Char('0')));
    if (r % 3 == 0)
        list.Cell(i, 5, QStringLiteral("15/04/2026"));
    // The remainder is taken before 10 is added, so the whole part runs from 10 to 2009: row 60
    // gives 2220 % 2000 + 10 = 230, written "230,60".
    list.Cell(i, 6, QStringLiteral("%1,%2").arg(10 + r * 37 % 2000).arg(r % 100, 2, 10,
                                                                        QLatin1Char('0')));
    if (r % 4 == 1) {
        list.Cell(i, 7, QStringLiteral("31/12/2027"));
        list.Cell(i, 10, r % 8 == 1 ? QStringLiteral("X") : QString());
        list.Cell(i, 11, QStringLiteral("X"));
    }
    // Kind 0 leaves column 8 unset, 1 to 3 get a date, and 4 gets a single space, which is not the
    // same as an empty text.
    const int kind = r % 5;
    if (kind > 0)
        list.Cell(i, 8, kind == 4 ? QStringLiteral(" ") : QStringLiteral("01/01/2027"));
    list.Cell(i, 12, r % 6 == 5 ? QStringLiteral("USD") : QStringLiteral("EUR"));
    if (r % 9 == 6)
        list.Cell(i, 13, QStringLiteral("X"));
    list.Cell(i, 14, QString::number(kind));
    list.Cell(i, 16, book);
    if (r % 2 == 0)
        list.Cell(i, 17, QStringLiteral("maison, 2026"));
    list.Cell(i, 20, QString::number(id));
}

// Counts the owner's answers.
struct Owner
{
    // Requests answered with a null image count too. setUp does not reset the counters, so a
    // reused Owner keeps adding up.
    int pictureCalls = 0;
    int accentCalls = 0;
};

inline void setUp(KtListBox &list, Owner &owner, int rows, QSize size = QSize(900, 420))
{
    list.resize(size);
    list.ColumnCount(9);
    const char *const headings[] = {"",     "Société",   "Référence", "Catégorie", "Date",
                                    "Date 2", "Montant", "Garantie", "Contrat"};
    for (int c = 0; c < 9; ++c)
        list.SetHeading(c, QString::fromUtf8(headings[c]));
    list.SetLength({0, 24, 12, 10, 10, 10, 8, 10, 10, 0, 0, 0, 0});
    const QColor iconColours[] = {QColor(60, 120, 220), QColor(230, 150, 30),
                                  QColor(60, 170, 90), QColor(150, 90, 200)};
    for (int b = 0; b < 4; ++b) {
        list.dicIcon.insert(QString::fromLatin1(Books[b]), bookIcon(iconColours[b]));
        list.dicIconDark.insert(QString::fromLatin1(Books[b]), bookIcon(iconColours[b].lighter(130)));
    }
    list.Items.reserve(rows);
    for (int r = 0; r < rows; ++r)
        addRow(list, r);
    list.GetRowPicture = [&owner](const QString &key) {
        ++owner.pictureCalls;
        const int id = key.toInt();
        return id % 10 == 4 ? QImage() : thumbnail(id);
    };
    list.GetRowDoc = [](const QString &key) { return pagesOf(key.toInt()); };
    list.GetRowDetail = [](const QString &key) {
        return QStringLiteral("Détail du document %1.\nSeconde ligne du détail, assez longue "
                              "pour passer à la ligne dans la bande.")
            .arg(key);
    };
    list.AccentColor = [&owner](QColor &c) {
        ++owner.accentCalls;
        c = QColor(140, 168, 200);
    };
    list.TypeColor = [](const QString &) { return QColor(0, 0, 0, 150); };
    ListPaintCache::of(list).FolderText = [](const QString &code) {
        return code == u"IN" ? QStringLiteral("Factures") : QStringLiteral("Documents");
    };
}

// Paints the list canvas into an image of its size.
inline QImage paintCanvas(KtListBox &list)
{
    QImage img(list.CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
    // Magenta makes any pixel the paint handler leaves untouched stand out.
    img.fill(Qt::magenta);
    QPainter g(&img);
    list.CanvasList_Paint(g, img.width(), img.height());
    return img;
}

inline QImage paintHeader(KtListBox &list)
{
    QImage img(list.CanvasHeader->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::magenta);
    QPainter g(&img);
    // A painter opened on an image does not take over the widget's font, so it is set by hand.
    g.setFont(list.CanvasHeader->font());
    list.CanvasHeader_Paint(g, img.width(), img.height());
    return img;
}

} // namespace ListPaintFixture
