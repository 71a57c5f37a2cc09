// Main window method of the filing folder: the start-up queueing of the
// import folder's PDF files for text extraction.

#include "mainwindow/Main.h"

#include "app/FileTypes.h"
#include "app/KtMsgDialog.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void Main::SubReadScanList()
{
    if (ScanPath.isEmpty())
        return;
    const QDir folder(ScanPath);
    const QFileInfo info(ScanPath);
    if (!info.isDir() || !info.isReadable() || !folder.isReadable()) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        KtMsgDialog::Warning(Languages::Cons_AccessError(),
                             Languages::replaceFirst(Languages::Cons_AccessErrorMsg(), QStringLiteral("xxx"), program));
        return;
    }
    // Files already registered keep their texts: the registry only grows.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) || !ScanType::contains(fileTypeName(name))
            || !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            continue;
        SubRegisterScanText(QDir::toNativeSeparators(entry.absoluteFilePath()));
    }
}
