/*
 * Keeps the fonts, scaled thumbnails and page curl that painting a list needs, so that a repaint
 * can reuse them. A getter looks for a stored entry, builds it when missing or outdated, and
 * returns a reference into the cache. Pictures are recognised by QImage::cacheKey(), so a replaced
 * or edited image is scaled afresh.
 */
#include "doclist/ListPaintCache.h"

#include "doclist/KtListBox.h"

#include <QPainter>
#include <cmath>

ListPaintCache::ListPaintCache(KtListBox *list)
    : QObject(list)
{
}

ListPaintCache &ListPaintCache::of(KtListBox &list)
{
    auto *cache = list.findChild<ListPaintCache *>(QString(), Qt::FindDirectChildrenOnly);
    if (!cache)
        cache = new ListPaintCache(&list);
    return *cache;
}

QString ListPaintCache::folderText(const QString &bookCode) const
{
    return FolderText ? FolderText(bookCode) : bookCode;
}

ListPaintCache::FontEntry &ListPaintCache::fontEntry(int size, bool bold)
{
    // Doubling leaves the lowest bit for bold: 13 regular gives 26, 13 bold 27, 14 regular 28.
    const int key = size * 2 + (bold ? 1 : 0);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        QFont f(QStringLiteral("Helvetica Neue"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(std::max(1, size));
        f.setBold(bold);
        // References into an unordered_map survive later insertions, so a caller may hold one font
        // while asking for another.
        it = m_fonts.emplace(key, FontEntry{f, QFontMetricsF(f)}).first;
    }
    return it->second;
}

const QFont &ListPaintCache::font(int size, bool bold)
{
    return fontEntry(size, bold).font;
}

const QFontMetricsF &ListPaintCache::metrics(int size, bool bold)
{
    return fontEntry(size, bold).metrics;
}

const QPixmap &ListPaintCache::thumbnail(const QString &key, const QImage &picture, QSize size,
                                         qreal ratio)
{
    if (picture.isNull() || size.isEmpty())
        return m_none;
    // Device pixels: 40 x 30 at ratio 1.5 becomes 60 x 45, and neither side drops below 1.
    const QSize pixels(std::max(1, int(std::lround(size.width() * ratio))),
                       std::max(1, int(std::lround(size.height() * ratio))));
    auto it = m_thumbs.find(key);
    if (it != m_thumbs.end() && it->source == picture.cacheKey() && it->size == pixels)
        return it->pixmap;
    Thumb t;
    t.source = picture.cacheKey();
    t.size = pixels;
    t.pixmap = QPixmap::fromImage(
        picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    t.pixmap.setDevicePixelRatio(ratio);
    // Replaces any older scaling under this key; the reference holds only until m_thumbs next
    // changes.
    return m_thumbs.insert(key, t)->pixmap;
}

void ListPaintCache::pruneThumbnails(const QHash<QString, QImage> &pictures)
{
    for (auto it = m_thumbs.begin(); it != m_thumbs.end();) {
        const auto p = pictures.constFind(it.key());
        // Drops entries whose row is gone or whose picture was replaced.
        if (p == pictures.cend() || p->cacheKey() != it->source)
            it = m_thumbs.erase(it);
        else
            ++it;
    }
}

const QPixmap &ListPaintCache::curl(const QImage &artwork, int side, qreal ratio)
{
    if (artwork.isNull() || side <= 0)
        return m_none;
    // Only one curl is kept, so alternating between two sides rescales it on every call.
    if (artwork.cacheKey() != m_curlSource || side != m_curlSide || ratio != m_curlRatio) {
        const int px = std::max(1, int(std::lround(side * ratio)));
        m_curl = QPixmap::fromImage(
            artwork.scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_curl.setDevicePixelRatio(ratio);
        m_curlSource = artwork.cacheKey();
        m_curlSide = side;
        m_curlRatio = ratio;
    }
    return m_curl;
}
