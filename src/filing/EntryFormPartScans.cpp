// Main window methods of the filing folder: reading stored page files.

#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include "app/KtMsgDialog.h"
#include "filing/ScanFiles.h"
#include "filing/FilingTexts.h"
#include "texts/SharedTexts.h"

#include <QFileInfo>

QByteArray EntryFormPart::SubOpenScanPreview(const QString &path, bool warn)
{
    bool ok = false;
    QByteArray data = ScanFiles::preview(path, &ok);
    if (!ok && warn)
        KtMsgDialog::Warning(Languages::Cons_PreviewError(), Languages::Cons_PreviewError1());
    return data;
}

QByteArray EntryFormPart::SubOpenScan(const QString &path)
{
    // A file that is not there simply gives no content.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QByteArray();
    bool ok = false;
    QString stage;
    int code = 0;
    QByteArray data = ScanFiles::readWhole(path, &ok, &stage, &code);
    if (!ok)
        KtMsgDialog::Warning(Languages::Cons_Error() + QLatin1Char(' ') + QFileInfo(path).fileName(),
                             QStringLiteral("OpenScanFile.%1 error: %2").arg(stage).arg(code));
    return data;
}
