// Small shared services that need no window.

#include "TempHome.h"
#include "app/KtModuleServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using SharedServicesTest = TempHomeTest;

TEST_F(SharedServicesTest, DeleteRemovesExactlyTheNamedFile)
{
    const QStringList names = {QStringLiteral("with blank.pdf"), QStringLiteral("quote\"d.pdf"),
                               QStringLiteral("dollar$HOME.pdf"), QStringLiteral("back`tick`.pdf"),
                               QStringLiteral("semi;rm -rf x.pdf")};
    const QString dir = home.file(QStringLiteral("files"));
    QDir().mkpath(dir);
    for (const QString &n : names) {
        QFile f(dir + QLatin1Char('/') + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile bystander(dir + QStringLiteral("/dollar.pdf"));
    ASSERT_TRUE(bystander.open(QIODevice::WriteOnly));
    bystander.close();

    for (const QString &n : names) {
        KtModule::SHdelete(dir + QLatin1Char('/') + n);
        EXPECT_FALSE(QFileInfo::exists(dir + QLatin1Char('/') + n)) << n.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/dollar.pdf")));

    // Nothing, a missing file and a folder are all left alone quietly.
    KtModule::SHdelete(QString());
    KtModule::SHdelete(dir + QStringLiteral("/missing.pdf"));
    KtModule::SHdelete(dir);
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(SharedServicesTest, WindowsArePlacedOverTheMainWindowButNotAbove35)
{
    // Centred horizontally, 100 points above the vertical centre.
    EXPECT_EQ(KtModule::placeWithin(QRect(100, 200, 1000, 700), QSize(540, 200)), QPoint(330, 350));
    // Truncated toward zero.
    EXPECT_EQ(KtModule::placeWithin(QRect(0, 300, 101, 201), QSize(100, 100)), QPoint(0, 250));
    // A window taller than the main window at top 50 stops at 35.
    EXPECT_EQ(KtModule::placeWithin(QRect(0, 50, 800, 400), QSize(300, 900)).y(), 35);
}
