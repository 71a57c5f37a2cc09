// The debug report: its text and the mail link that carries it.

#include "app/DebugReport.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// A report without stack frames. Tests add frames or change single fields of their own copy.
DebugReport::Data sample()
{
    DebugReport::Data d;
    d.executableName = QStringLiteral("vellumry");
    d.fullVersion = QStringLiteral("5.5.0 (240)");
    d.upTimeSeconds = 12.5;
    d.systemVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    // The line break belongs to the value, as upTimeFromProc() returns it. The expected body has
    // three breaks after the time: this one and two added by body().
    d.systemUpTime = QStringLiteral("up 3:04\n");
    d.errorClass = QStringLiteral("std::out_of_range");
    return d;
}

} // namespace

TEST(DebugReportTest, BodyHasItsPiecesInOrder)
{
    DebugReport::Data d = sample();
    // The first frame shows the clean-up of names: "QtPrivate" is written as "App" and the percent
    // sign becomes a blank.
    d.stackFrames = {QStringLiteral("QtPrivate::call 100%"), QStringLiteral("Main::SubSave")};
    const QString expected =
        QStringLiteral("Please comment on this error and tell us what you did as operations before the error occurs.\n\n\n\n\n")
        + QString(53, QLatin1Char('_')) + QStringLiteral("\n")
        + QStringLiteral("Auto report from vellumry Version 5.5.0 (240) :\n\n")
        + QStringLiteral("Vellumry up time: 12.5 sec.\n")
        + QStringLiteral("System version: Debian GNU/Linux 12 (bookworm)\n")
        + QStringLiteral("System up time: up 3:04\n\n\n")
        + QStringLiteral("std::out_of_range\n")
        + QStringLiteral("App::call 100 \nMain::SubSave\n");
    EXPECT_EQ(DebugReport::body(d), expected);

    // Without stack frames the stack piece is left out.
    d.stackFrames.clear();
    // The text must end right after the error class, with no empty line where the frames would
    // stand.
    EXPECT_TRUE(DebugReport::body(d).endsWith(QStringLiteral("sec.\nSystem version: Debian GNU/Linux 12 (bookworm)\n"
                                                             "System up time: up 3:04\n\n\nstd::out_of_range\n")));
}

TEST(DebugReportTest, MailLinkKeepsTheWholeReportInItsBody)
{
    DebugReport::Data d = sample();
    // Characters that would end the body or start another field if they
    // stood in the link as they are.
    d.errorClass = QStringLiteral("odd&cc=evil@example.org#frag?x=1 +plus");
    // The ampersand checks that stack frames are escaped as well as the error class.
    d.stackFrames = {QStringLiteral("f(a&b)")};
    const QUrl url = DebugReport::mailtoUrl(d);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), DebugReport::supportAddress());
    // An unescaped "#" in the error class would start a fragment and cut the body short there.
    EXPECT_TRUE(url.fragment().isEmpty());

    const QUrlQuery query(url);
    // Just subject and body. An unescaped "&cc=" would show up as a third field.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Tervox Vellumry Debug report"));
    // Lines in a mail body end with carriage return and line feed, so the link differs from body()
    // in its line ends.
    QString body = DebugReport::body(d);
    body.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Full decoding is needed for the comparison, since the default leaves some characters as
    // percent codes.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);

    const QByteArray encoded = url.toEncoded();
    EXPECT_FALSE(encoded.contains(' '));
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_TRUE(encoded.contains("%0D%0A"));
    // Blanks must be %20 here, because a plus sign in a mailto link is a literal plus.
    EXPECT_TRUE(encoded.startsWith("mailto:support@example.com?subject=Tervox%20Vellumry%20Debug%20report&body="));
}

TEST(DebugReportTest, SystemVersionAndUpTimeFromTheirFiles)
{
    EXPECT_EQ(DebugReport::systemVersionFromOsRelease(QStringLiteral(
                  "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // Without PRETTY_NAME the name and version are joined by a blank; values may stand without
    // quotes.
    EXPECT_EQ(DebugReport::systemVersionFromOsRelease(QStringLiteral("NAME=Arch\nVERSION_ID=rolling\n")),
              QStringLiteral("Arch rolling"));
    EXPECT_EQ(DebugReport::systemVersionFromOsRelease(QString()), QString());
    // This reads the machine running the test, so only a non-empty answer can be expected.
    EXPECT_FALSE(DebugReport::systemVersion().isEmpty());

    // 11045 seconds are 3 hours (10800) and 245 seconds, so 4 full minutes. In the next check
    // 90061 is one day (86400), one hour and 61 seconds.
    EXPECT_EQ(DebugReport::upTimeFromProc(QStringLiteral("11045.67 40000.1\n")), QStringLiteral("up 3:04\n"));
    EXPECT_EQ(DebugReport::upTimeFromProc(QStringLiteral("90061.0 1.0")), QStringLiteral("up 1 day, 1:01\n"));
    EXPECT_EQ(DebugReport::upTimeFromProc(QStringLiteral("garbage")), QString());
}
