#pragma once
// Text as the preview pane draws it: sizes in pixels of the device drawn on,
// wrapped at word boundaries with its own line breaks kept, placed by its
// first line's baseline.

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

namespace PreviewText {

// The system font at size pixels of device (none: a 96 dpi picture).
QFont font(const QPaintDevice *device, double size, bool bold);
// Width of the text on one line.
double width(const QPaintDevice *device, const QFont &font, const QString &text);
// Height of the text wrapped within wrapWidth (an empty text is one line).
double height(const QPaintDevice *device, const QFont &font, const QString &text, int wrapWidth);
// Draws the text wrapped within wrapWidth, its first baseline at (x, baseline).
void draw(QPainter &g, const QFont &font, const QString &text, int x, int baseline, int wrapWidth);

// The maker's notice of the placeholder picture for a year.
QString makerNotice(int year);

} // namespace PreviewText
