#include "app/FontConfigStart.h"

#include <fontconfig/fontconfig.h>

void FontConfigStart::begin()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([] { FcInit(); });
}

void FontConfigStart::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
