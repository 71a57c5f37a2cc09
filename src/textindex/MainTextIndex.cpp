// What the main window holds of the text extraction: its extractor.

#include "mainwindow/Main.h"

#include "textindex/KtExtractOCR.h"

KtExtractOCR *Main::makeKtExtractOCR1()
{
    auto *extractor = designed(new KtExtractOCR(this));
    connect(extractor, &KtExtractOCR::Finish, this, [this, extractor](const QString &path, const QString &text) {
        KtExtractOCR1_Finish(extractor, path, text);
    });
    connect(extractor, &KtExtractOCR::StatusChanged, this,
            [this, extractor](bool busy) { KtExtractOCR1_StatusChanged(extractor, busy); });
    return extractor;
}
