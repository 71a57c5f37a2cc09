// A document's stored files written into the caches folder and handed to
// the applications the desktop assigns to their types.

#include "output/OutputPart.h"

#include "app/App.h"
#include "app/DesktopOpen.h"
#include "app/DocumentId.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "output/OutputOpen.h"
#include "output/StoredFiles.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QUrl>

void OutputPart::SubOpenInPreview(const QString &id)
{
    const std::optional<qint64> document = DocumentId::read(id);
    if (!document || !m_state.db.isOpen())
        return;
    if (App::CachesPath.isEmpty() || !QDir().mkpath(App::CachesPath)) {
        KtMsgDialog::Error(Languages::Cons_Error(), QDir::toNativeSeparators(App::CachesPath));
        return;
    }
    // Each file is opened as soon as it is written.
    StoredFileWriter writer(m_state.db, App::CachesPath, StoredFileWriter::Scheme::Preview);
    const auto open = [](const QString &path) {
        QString why;
        if (!OutputOpen::openUrl(QUrl::fromLocalFile(path), &why) && !why.isEmpty())
            DesktopOpen::tell(path, why);
    };
    if (writer.writeDocument(*document, open)
        == StoredFileWriter::Outcome::WriteFailed) {
        const StoredFiles::WriteError &error = *writer.error();
        KtMsgDialog::Error(Languages::Cons_Error(), QDir::toNativeSeparators(error.path) + QLatin1Char('\n') + error.message);
    }
}
