/*
 * Turns what the web view reports into plain decisions and supplies the pages that do the
 * reporting. The probe page announces itself by its title, status() turns that into runGetPlugins,
 * and the titles GetPlugins() then sets come back through status() one at a time. The button of
 * the warning page reports by the same route. Nothing is kept between calls, so whoever needs an
 * earlier answer has to hold on to it.
 */
#include "viewer/WebViewEvents.h"

#include "texts/Languages.h"
#include "viewer/ViewerPages.h"

#include <QDir>

namespace WebViewEvents {

QString probePage()
{
    // Our pages report to the program through their title: every change of
    // it reaches the window as one status text, in order.
    return QStringLiteral(
        "<html><head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<script language=\"JavaScript\">\n"
        "function GetPlugins() {\n"
        "  for (var i = 0; i < navigator.plugins.length; i++)\n"
        "    document.title = \"navigator.plugins:\" + navigator.plugins[i].name;\n"
        "  document.title = \"navigator.pdfViewerEnabled:\" + navigator.pdfViewerEnabled;\n"
        "}\n"
        "document.title = \"AcrobatCheck_PageLoaded\";\n"
        "</script>\n"
        "</head></html>\n");
}

// Each text is judged alone, starting from all flags false: "navigator.pdfViewerEnabled:true"
// gives pdfBlocked false even if a plug-in text before it gave true.
Status status(const QString &text)
{
    Status s;
    s.runGetPlugins = text.compare(QLatin1String("AcrobatCheck_PageLoaded"), Qt::CaseInsensitive) == 0;
    // A text without a colon gives one field and skips the PDF tests;
    // "navigator.pdfViewerEnabled:false" gives two and sets pdfBlocked.
    const QStringList fields = text.split(QLatin1Char(':'));
    if (fields.size() >= 2) {
        const QString &key = fields[0];
        const QString &value = fields[1];
        // A browser plug-in of that name takes PDF files over; a web engine
        // without its PDF viewer cannot show them at all.
        if (key.compare(QLatin1String("navigator.plugins"), Qt::CaseInsensitive) == 0)
            s.pdfBlocked = value.contains(QLatin1String("Acrobat"), Qt::CaseInsensitive);
        else if (key.compare(QLatin1String("navigator.pdfViewerEnabled"), Qt::CaseInsensitive) == 0)
            s.pdfBlocked = value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    }
    s.showFolder = text.compare(QLatin1String("plugins.ShowInFinder"), Qt::CaseInsensitive) == 0;
    s.morePictures = text.startsWith(QLatin1String(ViewerPages::kMorePictures));
    return s;
}

// The tests run from the broadest to the narrowest, and whatever none of them claims goes on
// loading.
Load cancelLoad(const QString &dragged, bool selfDrag, int page, const QString &urlFile)
{
    if (dragged.isEmpty() || selfDrag)
        return Load::Go;
    if (page == 1)
        return Load::Cancel;
    // Both paths are brought to one spelling first, so "/tmp//a.pdf" and "/tmp/a.pdf" count as the
    // same file. A load of some other file during the drag is not the drop and goes on.
    if (page == 2 && !urlFile.isEmpty()
        && QDir::cleanPath(QDir::fromNativeSeparators(urlFile)) == QDir::cleanPath(QDir::fromNativeSeparators(dragged)))
        return Load::TakeAsPage;
    return Load::Go;
}

// The "$$" in the text is the place that warningPage() fills in. The title set by the button must
// stay the one status() compares with for showFolder.
QString adobeErrorFrench()
{
    return QStringLiteral(
        "<!DOCTYPE html>\n"
        "<html>\n"
        "<meta charset=\"UTF-8\">\n"
        "<script language=\"JavaScript\">\n"
        "function ShowPlugins() { document.title = \"plugins.ShowInFinder\"; }\n"
        "</script>\n"
        "<body style=\"font-family: verdana, sans-serif;\">\n"
        "<h1 style=\"color: white; background-color: tomato; text-align: center;\">Visionneuse PDF</h1>\n"
        "<p>Pour afficher un document PDF, \"Tervox Vellumry\" utilise la visionneuse PDF intégrée à son "
        "moteur web ($$). Sur ce système, cette visionneuse est désactivée ou absente : les fichiers PDF "
        "ne peuvent donc pas être affichés dans \"Tervox Vellumry\". Vos documents ne sont pas touchés, "
        "ils restent entiers dans la base de données.</p>\n"
        "<p>Pour voir les documents PDF dans \"Tervox Vellumry\", installez en entier le moteur web "
        "Qt WebEngine de votre système (avec ses ressources), ou mettez-le à jour.</p>\n"
        "<p>Redémarrez Tervox Vellumry après cette installation.</p>\n"
        "<p>En attendant, vous pouvez ouvrir ce document dans l'application que le système lui "
        "associe.</p>\n"
        "<br><button type=\"button\" onclick=\"ShowPlugins()\">Ouvrir le document dans son application"
        "</button>\n"
        "</body>\n"
        "</html>\n");
}

// Escaping keeps a "<" or "&" in where from being read as markup.
QString warningPage(const QString &page, const QString &where)
{
    return Languages::replaceFirst(page, QStringLiteral("$$"), where.toHtmlEscaped());
}

} // namespace WebViewEvents
