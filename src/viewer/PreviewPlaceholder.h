#pragma once

#include <QFuture>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

// The preview pane's placeholder, shown while no document is chosen: the
// project picture with the maker's notice written into it, drawn at the
// size it is shown in pixels and kept until that size, the picture folder,
// the year or the notice's colour change.
//
// Drawing the picture from its SVG takes about a millisecond of the
// window's first frame. The pane asks for it behind the window
// (platform/Behind.h) when it is shown with the window (prepare), laid out
// at the size it will draw it; the
// first paint takes that picture, waiting for its thread if need be, or
// draws its own when the size or folder differ. The notice is written on
// the caller's thread: its font loaded on a thread of its own would hold
// the toolkit's font database while the window's first frame needs it.
class PreviewPlaceholder
{
public:
    struct Key
    {
        QSize pixels;
        QString folder;   // the pictures' folder it is read from
        int year = 0;     // the notice's year
        QRgb colour = 0;  // the notice's colour
        bool operator==(const Key &) const = default;
    };

    PreviewPlaceholder() = default;
    PreviewPlaceholder(const PreviewPlaceholder &) = delete;
    PreviewPlaceholder &operator=(const PreviewPlaceholder &) = delete;
    ~PreviewPlaceholder() { settle(); }

    // Starts drawing the picture for key behind the window; nothing when a
    // drawing is kept or under way.
    void prepare(const Key &key);
    // The placeholder for key: the one kept, or the picture prepared (or,
    // when none fits, one drawn now) with its notice. Null when the picture
    // cannot be drawn.
    const QImage &image(const Key &key);
    // Waits for a picture being drawn. Called before the application
    // object goes.
    void settle();
    // How many pictures were drawn on the caller's thread rather than
    // prepared.
    int drawnHere() const { return m_drawnHere; }

    // The placeholder drawn whole on the caller's thread.
    static QImage draw(const Key &key);

private:
    static QImage picture(const Key &key);
    static void writeNotice(QImage &picture, const Key &key);

    Key m_key;
    QImage m_image;
    Key m_preparedKey;
    QImage m_prepared;
    QFuture<QImage> m_preparing;
    bool m_underWay = false; // m_preparing not taken yet
    int m_drawnHere = 0;
};
