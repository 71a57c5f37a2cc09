// What the main window holds of the text extraction: its extractor.

#include "mainwindow/Main.h"

#include "textindex/KtExtractOCR.h"

KtExtractOCR *Main::makeKtExtractOCR1()
{
    auto *extractor = new KtExtractOCR(this);
    extractor->setObjectName(QStringLiteral("KtExtractOCR1"));
    return extractor;
}
