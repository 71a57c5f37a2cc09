#pragma once
// A thread that runs one body each time it is started, and can be started
// again once it has ended. Its owner stops the body by a flag of its own;
// the destructor waits for a running body to end.

#include <QThread>

#include <functional>

class WorkerThread : public QThread
{
public:
    explicit WorkerThread(std::function<void()> body, QObject *parent = nullptr)
        : QThread(parent), m_body(std::move(body))
    {
    }
    ~WorkerThread() override { wait(); }

protected:
    void run() override
    {
        if (m_body)
            m_body();
    }

private:
    std::function<void()> m_body;
};
