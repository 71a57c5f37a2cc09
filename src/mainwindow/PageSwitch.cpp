/*
 * Turns a page number and the list's state into a set of control changes, touching no control
 * itself. The result depends on the inputs alone, so calls need no particular order.
 */
#include "mainwindow/PageSwitch.h"

namespace PageSwitch {

States states(const Inputs &in)
{
    States s;
    // Computed before the switch, so an unknown page such as 7 still gives true while everything
    // else keeps its default.
    s.viewKeyTimer = in.page > 0;
    switch (in.page) {
    case 0: {
        s.listEnabled = true;
        s.previewEnabled = true;
        const int d = in.displayMode;
        // The check also guards the array index; mode 5 leaves picture, view mark and sliders
        // unset.
        if (d >= 0 && d <= 2) {
            s.previewPicture = in.previewModes[size_t(d)];
            s.selectView = d;
            s.slider1Shown = d == 1;
            s.slider2Shown = d == 2;
        }
        // With row 4 current but three rows selected, this stays false.
        s.readPreview = in.listIndex != -1 && in.selCount == 1;
        s.renewFieldMemo = in.recordEdit;
        s.leaveEntry = true;
        s.dataAnalysis = true;
        s.showTotals = true;
        s.scanTimer = Timer::Off;
        s.focusList = true;
        s.parkWebView = true;
        break;
    }
    case 1:
        s.selectView = 3;
        s.previewEnabled = false;
        s.slider1Shown = false;
        s.slider2Shown = false;
        s.statusShown = false;
        s.scanTimer = Timer::Off;
        s.previewPicture = in.previewModes[3];
        break;
    case 2:
        s.scrollEntryTop = true;
        s.selectView = -1;
        s.slider1Shown = false;
        s.slider2Shown = false;
        s.previewEnabled = false;
        s.statusShown = false;
        s.scanTimer = Timer::Repeating;
        s.previewPicture = true;
        break;
    default:
        break;
    }
    return s;
}

} // namespace PageSwitch
