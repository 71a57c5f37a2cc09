#pragma once
// The test build of the program (vellumry_e2e) run in the test's temporary
// home, headless, and spoken to through its control channel (TestControl.cpp).
// Every wait has a hard limit; the program is ended whatever happens.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalSocket;

class E2eProgram
{
public:
    E2eProgram();
    ~E2eProgram();
    E2eProgram(const E2eProgram &) = delete;
    E2eProgram &operator=(const E2eProgram &) = delete;

    // An environment variable for the program (before start).
    void setEnv(const QString &name, const QString &value) { m_env.insert(name, value); }
    // The largest file the program may write, as `ulimit -f` sets it (before
    // start; 0: no limit).
    void setFileSizeLimit(qint64 bytes) { m_fileSizeLimit = bytes; }
    // Starts the program with these arguments; false when it does not start
    // or its control channel does not answer within the limit.
    bool start(const QStringList &arguments = {}, int limitMs = 20000);
    // Sends one command and returns its answer line ("ok …" / "err …"); an
    // empty text when the program gave none within the limit.
    QString ask(const QString &command, int limitMs = 10000);
    // The answer of a command without its "ok " (empty on "err").
    QString value(const QString &command, int limitMs = 10000);
    // Asks a command again and again until its value satisfies the test or
    // the limit passes; the last value.
    QString waitFor(const QString &command, const std::function<bool(const QString &)> &done, int limitMs);
    // Waits until the window's title names the open archive ("…: name");
    // true when it does within the limit.
    bool showsArchive(const QString &name, int limitMs = 120000);
    // Saves a picture of the main window as build/test/e2e/<name>.png; the path.
    QString shot(const QString &name);
    // Ends the program with a termination signal; true when it ended
    // normally with exit code 0 within the limit.
    bool quit(int limitMs = 60000);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // What the program wrote to its standard error.
    QByteArray errors();
    // The program's process ID (0 before it starts).
    qint64 processId() const { return m_process.processId(); }
    // Waits until the program has ended, by itself or by a signal: the
    // signal that ended it, 0 when it exited, -1 when it still runs at the limit.
    int waitForEnd(int limitMs = 20000);

    static QString shotFolder();

private:
    bool connectChannel(int limitMs);

    QProcess m_process;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QLocalSocket *m_socket = nullptr;
    QString m_socketName;
    int m_unanswered = 0;
    qint64 m_fileSizeLimit = 0;   // commands whose answer has not been read yet
};

// Writes the settings file into the test's home with these entries of its
// dictionary (plist lines: <key>…</key> and their values); false when it
// cannot.
bool writeSettings(const QString &entries);

// Writes the settings of a user who last opened "VellumryDB.vellumrydb" and
// whose text index is current into the test's home; false when it cannot.
bool writeLastOpenSettings();

// Builds the user's last archive, "VellumryDB.vellumrydb" in the test home's
// database folder, as a fixture of this many documents (each with textChars
// characters of text), and the settings that open it at start; its path, or
// an empty text with the reason in *error.
QString buildLastOpenArchive(int documents, int textChars, QString *error = nullptr);

// Runs the sqlite3 shell on a database with one query; its output rows
// (columns separated by "|"), or a text starting "sqlite3 failed" when it failed.
QStringList sqlite(const QString &database, const QString &query);
