// Start-up steps that the entry form and the viewer build; until then they
// do nothing, and start-up runs them in their places.

#include "mainwindow/Main.h"

void Main::SubCheckDetailURL()
{
}

void Main::SubCheckAcrobatReader()
{
}
