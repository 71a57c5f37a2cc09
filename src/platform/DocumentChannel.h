#pragma once
// Documents handed over by the system: the program is started with file
// paths on its command line. When it is already running, the new launch
// hands its paths to the running one through a local socket and ends; the
// running one receives them as documentsReceived(). Which launch runs is
// settled by the InstanceLock of the data folder.
//
// The socket lives in the user's runtime folder and is named after the
// application folder, so separate homes (and tests) never meet. It is a
// Unix-domain socket only its owner may use, spoken through the system's
// socket calls: the program has no other use for Qt's network library,
// whose loading would lengthen every start.

#include <QObject>
#include <QStringList>

class QSocketNotifier;

class DocumentChannel : public QObject
{
    Q_OBJECT
public:
    explicit DocumentChannel(QObject *parent = nullptr);
    // A channel under a given socket name or full socket path.
    explicit DocumentChannel(const QString &serverName, QObject *parent = nullptr);
    ~DocumentChannel() override;

    // The socket path for the current application folder.
    static QString defaultServerName();
    QString serverName() const { return m_name; }

    // Paths from a command line, made absolute against the working folder;
    // "file:" URLs become local paths; options (leading "-") and other
    // addresses are skipped.
    static QStringList pathsFromArguments(const QStringList &arguments);

    // Hands the paths to a running instance. True when one answered that it
    // took them (the paths may be empty: the running one is then only asked
    // to come to the front); false when none is running.
    bool forwardToRunning(const QStringList &paths, int timeoutMs = 3000);

    // Starts taking paths from later launches. A socket left behind by a
    // program that ended without cleaning up is replaced. Only the program
    // that holds the data folder's InstanceLock listens.
    bool listen();
    bool isListening() const;

signals:
    // Paths handed over by a later launch, in the order it gave them.
    void documentsReceived(const QStringList &paths);

private:
    struct Peer;
    void onNewConnection();
    void onPeerReadable(Peer *peer);
    void close();

    QString m_name;
    int m_listener = -1;
    QSocketNotifier *m_accepting = nullptr;
    QList<Peer *> m_peers;
};
