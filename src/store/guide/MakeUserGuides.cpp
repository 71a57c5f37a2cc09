// Build-time tool: writes the three user guides (French, German, English)
// as PDF files into the folder given as its argument.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextStream>

namespace {

// What write() needs for one PDF. It holds no layout, so another language is one more entry in
// guides().
struct Guide
{
    const char *file;
    QString title;
    // Even indexes are headings, odd ones their text: sections[2] is the second heading,
    // sections[3] its paragraph. Leaving one out shifts the pairs after it.
    QStringList sections;   // heading, then its text, alternately
};

// Builds the texts that main() writes in this order. Adjacent literals join into one paragraph, so
// each piece but the last ends with its own space; the line breaks are left to write().
QList<Guide> guides()
{
    return {
        {"UserGuideFR.pdf", QStringLiteral("Tervox Vellumry — Guide de l’utilisateur"),
         {QStringLiteral("Bienvenue"),
          QStringLiteral("Vellumry range vos documents papier et électroniques : factures, quittances, bons de "
                         "garantie et contrats. Chaque archive est un seul fichier, avec les pages de chaque document."),
          QStringLiteral("Classer un document"),
          QStringLiteral("Cliquez sur le bouton d’ajout, glissez les fichiers PDF ou les images dans la liste des "
                         "pages, puis indiquez le fournisseur, le libellé, la date et le montant. Enregistrez."),
          QStringLiteral("Classeurs et catégories"),
          QStringLiteral("La liste de gauche montre les classeurs (Factures, Quittances, Bons de garantie, Documents, "
                         "Options), les catégories, les étiquettes et la corbeille."),
          QStringLiteral("Rechercher"),
          QStringLiteral("Tapez quelques mots dans le champ de recherche : fournisseur, libellé, catégorie, montant "
                         "ou date. Le texte extrait des fichiers PDF peut aussi être parcouru."),
          QStringLiteral("Sauvegarder"),
          QStringLiteral("Le menu Fichier propose Backup… pour copier l’archive où vous le souhaitez et Restore… pour "
                         "la remplacer par une sauvegarde. L’archive remplacée est conservée avec l’extension .old.")}},
        {"UserGuideDE.pdf", QStringLiteral("Tervox Vellumry — Benutzerhandbuch"),
         {QStringLiteral("Willkommen"),
          QStringLiteral("Vellumry verwahrt Ihre Papier- und elektronischen Dokumente: Rechnungen, Quittungen, "
                         "Garantiescheine und Verträge. Jedes Archiv ist eine einzige Datei mit allen Seiten."),
          QStringLiteral("Dokumente ablegen"),
          QStringLiteral("Klicken Sie auf die Schaltfläche zum Hinzufügen, ziehen Sie PDF-Dateien oder Bilder in die "
                         "Seitenliste und geben Sie Firma, Bezeichnung, Datum und Betrag ein. Speichern."),
          QStringLiteral("Ordner und Kategorien"),
          QStringLiteral("Die Liste links zeigt die Ordner, die Kategorien, die Schlagwörter und den Papierkorb."),
          QStringLiteral("Suchen"),
          QStringLiteral("Geben Sie einige Wörter in das Suchfeld ein: Firma, Bezeichnung, Kategorie, Betrag oder "
                         "Datum. Auch der Text der PDF-Dateien kann durchsucht werden."),
          QStringLiteral("Sichern"),
          QStringLiteral("Im Menü Datei kopiert Backup… das Archiv an einen Ort Ihrer Wahl, Restore… ersetzt es "
                         "durch eine Sicherung. Das ersetzte Archiv bleibt mit der Endung .old erhalten.")}},
        {"UserGuideEN.pdf", QStringLiteral("Tervox Vellumry — User guide"),
         {QStringLiteral("Welcome"),
          QStringLiteral("Vellumry keeps your paper and electronic documents: invoices, receipts, warranty vouchers "
                         "and contracts. Each archive is one single file holding every page of every document."),
          QStringLiteral("Filing a document"),
          QStringLiteral("Click the add button, drop PDF files or pictures on the page list, then enter the company, "
                         "the reference, the date and the amount. Save."),
          QStringLiteral("Books and categories"),
          QStringLiteral("The list on the left shows the books, the categories, the tags and the trash."),
          QStringLiteral("Searching"),
          QStringLiteral("Type a few words into the search field: company, reference, category, amount or date. "
                         "The text of PDF files can be searched as well."),
          QStringLiteral("Backing up"),
          QStringLiteral("The File menu offers Backup… to copy the archive wherever you like and Restore… to replace "
                         "it by a backup. The replaced archive is kept with the extension .old.")}},
    };
}

// Lays the guide out from top to bottom: each block is measured with boundingRect(), drawn in the
// rectangle found, and moves y below itself. newPage() is not called, so a guide has to fit on one
// page. Returns false when the painter cannot start, as with a file that cannot be opened, or
// cannot end.
bool write(const QString &path, const Guide &guide)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, so the sizes and distances below are points. Set
    // before painting starts, because the text is measured at this resolution.
    pdf.setResolution(72);
    pdf.setTitle(guide.title);
    pdf.setCreator(QStringLiteral("Tervox Vellumry"));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    // A4 is 595 points wide; taking off 60 on each side leaves lines of 475.
    const int left = 60, width = 595 - 120;
    int y = 70;
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    p.setFont(titleFont);
    // The width decides the wrapping; 200 is only the height of the box offered, and r is the
    // space the wrapped title takes.
    QRect r = p.boundingRect(QRect(left, y, width, 200), Qt::TextWordWrap, guide.title);
    p.drawText(r, Qt::TextWordWrap, guide.title);
    // bottom() is the last row inside r: a title 26 high drawn at 70 ends at 95, so the first
    // heading starts at 119.
    y = r.bottom() + 24;
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPixelSize(15);
    heading.setBold(true);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(12);
    // Goes by pairs; testing i + 1 keeps the paragraph's index in range, so a last heading without
    // text would be left out.
    for (int i = 0; i + 1 < guide.sections.size(); i += 2) {
        p.setFont(heading);
        r = p.boundingRect(QRect(left, y, width, 100), Qt::TextWordWrap, guide.sections[i]);
        p.drawText(r, Qt::TextWordWrap, guide.sections[i]);
        // A gap of 8 here against 18 after the paragraph keeps a heading close to its own text.
        y = r.bottom() + 8;
        p.setFont(body);
        r = p.boundingRect(QRect(left, y, width, 400), Qt::TextWordWrap, guide.sections[i + 1]);
        p.drawText(r, Qt::TextWordWrap, guide.sections[i + 1]);
        y = r.bottom() + 18;
    }
    // Ended by hand rather than by the destructor, to finish the PDF here and have a result to
    // return.
    return p.end();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and text painting need the application object, so it comes before the first write().
    QGuiApplication app(argc, argv);
    // Exit codes: 2 without a folder argument, 1 when the folder or a guide cannot be written, 0
    // once the guides are done.
    if (argc < 2) {
        QTextStream(stderr) << "usage: vellumry_make_guides <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath() creates missing parents and also succeeds when the folder exists, so the tool can
    // run again.
    if (!QDir().mkpath(folder))
        return 1;
    for (const Guide &g : guides()) {
        // The first failure ends the run; guides already written stay in the folder.
        if (!write(QDir(folder).filePath(QString::fromLatin1(g.file)), g)) {
            QTextStream(stderr) << "cannot write " << g.file << "\n";
            return 1;
        }
    }
    return 0;
}
