/*
 * Runs fontconfig's load on a second thread, which then sleeps until fillFontDatabase() or wait()
 * sets m_next under the mutex; the first of the two decides.
 */
#include "app/FontConfigStart.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

void FontConfigStart::begin()
{
    if (m_thread.joinable())
        return;
    // Written without the mutex, since the thread that reads it does not exist yet.
    m_next = Next::Undecided;
    m_thread = std::thread([this] {
        FcInit();
        std::unique_lock lock(m_mutex);
        m_decided.wait(lock, [this] { return m_next != Next::Undecided; });
        const bool fill = m_next == Next::Fill;
        lock.unlock();
        // Any public call fills the database when it is still empty.
        if (fill)
            QFontDatabase::families();
    });
}

void FontConfigStart::fillFontDatabase()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_next == Next::Undecided)
            m_next = Next::Fill;
    }
    m_decided.notify_one();
}

void FontConfigStart::wait()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Without a decision the thread would sleep on and join() would never return.
        if (m_next == Next::Undecided)
            m_next = Next::End;
    }
    m_decided.notify_one();
    m_thread.join();
}
