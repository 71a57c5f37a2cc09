// Showing written files in the file manager over D-Bus, and opening the
// folder where no file manager answers.

#include "output/ShowInFileManager.h"

#include "output/OutputOpen.h"

#include "QStringPrinter.h"
#include "TempHome.h"

#include <QDBusConnection>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A file manager on the test's own bus, answering from a thread of its own
// and recording what it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Returns a copy taken under the lock, because the slots append on the manager's thread while
    // the test reads from its own.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public Q_SLOTS:
    // The slot's name and parameter types are what a D-Bus caller addresses, so they must stay as
    // the interface has them. The startup id is joined on without a space: the expected calls hold
    // only the URIs, so an id that is not empty would make the comparison fail.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        record(QStringLiteral("ShowItems ") + uris.join(u' ') + startupId);
    }
    void ShowFolders(const QStringList &uris, const QString &startupId)
    {
        record(QStringLiteral("ShowFolders ") + uris.join(u' ') + startupId);
    }

private:
    void record(const QString &call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
};

class ShowInFileManagerTest : public TempHomeTest
{
protected:
    // The thread has to end before the members are destroyed: m_manager lives in it, and
    // destroying a QThread that still runs aborts the program. The bus is stopped last, after its
    // client has gone quiet.
    void TearDown() override
    {
        OutputOpen::setOpenerForTest({});
        if (m_thread.isRunning()) {
            m_thread.quit();
            m_thread.wait();
        }
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }
    // Starts a bus of the test's own and makes it the session bus.
    bool startBus()
    {
        // With --nofork the daemon stays the direct child of m_bus, so that terminate() in
        // TearDown reaches it. With --print-address it writes its address to standard output, and
        // that line also tells that the bus is ready.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                     QStringLiteral("--address=unix:path=") + home.file(QStringLiteral("bus"))});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
            return false;
        const QByteArray address = m_bus.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return !address.isEmpty();
    }
    // Needs startBus() first, since it reads the address that call put in the environment. A
    // failed assertion here leaves only this helper, and the test that called it goes on.
    void startFileManager()
    {
        const QString address = QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        QDBusConnection fake = QDBusConnection::connectToBus(address, QStringLiteral("fake-file-manager"));
        ASSERT_TRUE(fake.isConnected());
        // Calls are delivered on the thread the object lives in. On a thread of its own the
        // manager can answer even while the test's thread is blocked waiting for the reply.
        m_manager.moveToThread(&m_thread);
        m_thread.start();
        ASSERT_TRUE(fake.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        ASSERT_TRUE(fake.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_manager,
                                        QDBusConnection::ExportAllSlots));
    }

    QProcess m_bus;
    QThread m_thread;
    FakeFileManager m_manager;
};

TEST_F(ShowInFileManagerTest, FilesAreShownByTheFileManagerOnTheSessionBus)
{
    ASSERT_TRUE(startBus());
    QList<QUrl> opened;
    // Stands in for opening a URL on the desktop. Its return value comes back through showItems:
    // true here, false in the test without a bus.
    OutputOpen::setOpenerForTest([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const QString folder = home.file(QStringLiteral("Caches/VellumryFiles"));
    // The space and the # need encoding in a URI. A bare # would begin a fragment and cut the file
    // name short.
    const QString file = folder + QStringLiteral("/a b#1.pdf");

    // A bus without a file manager: the folder opens instead.
    EXPECT_TRUE(ShowInFileManager::showItems({file}, folder));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // Started only now, because the check above needs a bus on which nobody owns the file
    // manager's name.
    startFileManager();
    opened.clear();
    EXPECT_TRUE(ShowInFileManager::showItems({file}, folder));
    // With no files to select the folder itself is shown, which is the first ShowFolders call in
    // the list below.
    EXPECT_TRUE(ShowInFileManager::showItems({}, folder));
    ShowInFileManager::showFile(file);
    ShowInFileManager::showFolder(folder);
    // Once the file manager answers, none of the four calls falls back to the opener.
    EXPECT_TRUE(opened.isEmpty());
    const QString fileUri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    const QString folderUri = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(fileUri.endsWith(QLatin1String("/a%20b%231.pdf")));
    EXPECT_EQ(m_manager.calls(),
              (QStringList{QStringLiteral("ShowItems ") + fileUri, QStringLiteral("ShowFolders ") + folderUri,
                           QStringLiteral("ShowItems ") + fileUri, QStringLiteral("ShowFolders ") + folderUri}));
}

TEST_F(ShowInFileManagerTest, WithoutABusTheFolderOpens)
{
    // Points at a socket that nothing listens on, so connecting fails and the folder goes to the
    // opener, whose false must reach the caller.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home.file(QStringLiteral("no-bus"))));
    QList<QUrl> opened;
    OutputOpen::setOpenerForTest([&opened](const QUrl &url) {
        opened.append(url);
        return false;
    });
    const QString folder = home.file(QStringLiteral("Caches/VellumryFiles"));
    EXPECT_FALSE(ShowInFileManager::showItems({folder + QStringLiteral("/x.pdf")}, folder));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

} // namespace

#include "ShowInFileManagerTest.moc"
