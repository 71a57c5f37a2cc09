// Ends typing in the entry form's tag field, for the form's other fields.

#include "mainwindow/Main.h"

#include "tags/KtTags.h"

void Main::SubTagsClearFocus()
{
    if (KtTags1)
        KtTags1->ClearFocus();
}
