#pragma once
// What the document list's paint keeps from one paint to the next, apart
// from the control's own state: the fonts and their measures, the drop
// shadows, the thumbnails scaled to the size they are drawn at, the page
// curl at its drawn size, and the book-name lookup of table mode.
//
// One cache belongs to each list, as a child object created at its first
// paint: ListPaintCache::of(list).

#include "doclist/ShadowCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <functional>
#include <unordered_map>

class KtListBox;

class ListPaintCache : public QObject
{
    Q_OBJECT
public:
    explicit ListPaintCache(KtListBox *list);

    static ListPaintCache &of(KtListBox &list);

    // The book's display name for a book code, shown in table mode; the main
    // window answers it from its books. Unset: the code itself.
    std::function<QString(const QString &bookCode)> FolderText;
    QString folderText(const QString &bookCode) const;

    // The list's font ("Helvetica Neue", or what the system puts in its
    // place) at a size in points, regular or bold, with its measures.
    const QFont &font(int size, bool bold);
    const QFontMetricsF &metrics(int size, bool bold);

    ShadowCache shadows;

    // The picture scaled to size (points) for the pixel ratio, made once per
    // row key, picture and size. A null picture gives a null pixmap.
    const QPixmap &thumbnail(const QString &key, const QImage &picture, QSize size, qreal ratio);
    // Forgets the scaled thumbnails whose row key no longer has that picture.
    void pruneThumbnails(const QHash<QString, QImage> &pictures);
    int thumbnailCount() const { return int(m_thumbs.size()); }

    // The page curl artwork at side points for the pixel ratio.
    const QPixmap &curl(const QImage &artwork, int side, qreal ratio);

private:
    struct FontEntry
    {
        QFont font;
        QFontMetricsF metrics;
    };
    FontEntry &fontEntry(int size, bool bold);
    std::unordered_map<int, FontEntry> m_fonts;

    struct Thumb
    {
        qint64 source = 0;
        QSize size;
        QPixmap pixmap;
    };
    QHash<QString, Thumb> m_thumbs;
    QPixmap m_none;

    qint64 m_curlSource = 0;
    int m_curlSide = -1;
    qreal m_curlRatio = 0;
    QPixmap m_curl;
};
