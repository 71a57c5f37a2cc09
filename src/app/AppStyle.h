#pragma once
// The application's style: the desktop's own, except for the outline of
// text fields and tick boxes and the arrows of the menu bar's and tool
// bars' overflow buttons, which are drawn here. A desktop style draws the
// outlines in a shade of the window colour, which all but vanishes on the
// program's own panels (a field's 1.1 : 1 on the dark panel, 1.9 : 1 on
// the light one); they are drawn over in a colour that stands out at
// 3 : 1 in either appearance. The
// style's own arrows are pictures read through the image readers, and the
// first picture read makes Qt load every image-format plugin installed
// (TIFF, WebP, JPEG and their libraries): some ten milliseconds of the
// start, before the window is first painted, for a button that shows only
// when the window is too narrow for its menus.

#include <QProxyStyle>

class AppStyle : public QProxyStyle
{
public:
    AppStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // Installs the style on the application, over the style the user
    // chose (the -style argument or QT_STYLE_OVERRIDE) or the desktop's.
    static void install();
};
