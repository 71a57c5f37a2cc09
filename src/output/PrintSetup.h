#pragma once
// The saved page setup ("PrintSetup.plist" in the application folder) and
// the options of the print command built from it.
//
// The file is a property list in XML text form. The program reads four keys
// from it, each as a key line followed by its value line:
//   com.apple.print.PageFormat.FormattingPrinter   print queue
//   com.apple.print.PageFormat.PMOrientation        "1" portrait, "2" landscape
//   com.apple.print.PageFormat.PMScaling            factor, "1" for 100 %
//   PMPPDPaperCodeName                              paper name ("A4")

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace PrintSetup {

inline constexpr char PrinterKey[] = "com.apple.print.PageFormat.FormattingPrinter";
inline constexpr char OrientationKey[] = "com.apple.print.PageFormat.PMOrientation";
inline constexpr char ScalingKey[] = "com.apple.print.PageFormat.PMScaling";
inline constexpr char PaperKey[] = "PMPPDPaperCodeName";

// The file's name in the application folder.
QString fileName();

// The value of key in a property-list text, or the empty text. The text is
// split at line feeds; the piece after the last line feed is never looked
// at. The first line that reads "<key>key</key>" once trimmed, directly
// followed by a line starting with "<string>", "<integer>" or "<real>",
// gives the text between that line's first and second ">" up to its first
// "</", trimmed. Character references stay as they are.
QString readXMLKey(const QString &text, const QString &key);

struct PageSetup
{
    QString printer;
    QString orientation;
    QString scaling;
    QString paper;
};

// The four values of a page-setup text (the five XML character entities of
// a value written by compose read back as their characters).
PageSetup read(const QByteArray &text);
// The text of a page setup, each key line followed by its value line.
QByteArray compose(const PageSetup &setup);

// The whole file (empty when missing or unreadable).
QByteArray readFile(const QString &path);
// Replaces the file whole; false with the system's message in *error.
bool writeFile(const QString &path, const QByteArray &text, QString *error = nullptr);

// A name the print system takes as a queue: not empty, at most 127
// characters, no blank, "/", "#" or control character, not starting with "-".
bool isQueueName(const QString &name);
// A paper name: letters, digits, ".", "_" and "-" only, not starting with "-".
bool isPaperName(const QString &name);

// The options of the print command for a page setup.
struct LpOptions
{
    bool ok = true;
    QString invalid;       // when not ok: the value that is refused
    QStringList arguments; // -d queue, -o media=…, -o orientation-requested=…, -o scaling=…, -o fitplot
};
// A printer adds "-d" and the queue; a paper "-o media=<paper>"; orientation
// "1" and "2" give orientation-requested 3 and 4; a scaling other than "1"
// gives the factor in per cent, rounded ("0.5" gives 50); fitToPage adds
// fitplot. Empty values add nothing. A queue, paper or scaling that is not
// valid makes the options not ok: nothing is to be printed with them.
LpOptions lpOptions(const PageSetup &setup, bool fitToPage);

} // namespace PrintSetup
