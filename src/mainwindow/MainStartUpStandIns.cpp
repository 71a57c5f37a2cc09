// A start-up step that the entry form builds; until then it does nothing,
// and start-up runs it in its place.

#include "mainwindow/Main.h"

void Main::SubCheckDetailURL()
{
}
