// What the main window holds of the text extraction: its extractor.

#include "mainwindow/Main.h"

#include "textindex/KtExtractOCR.h"

KtExtractOCR *Main::makeKtExtractOCR1()
{
    return designed(new KtExtractOCR(this));
}
