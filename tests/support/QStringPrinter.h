#pragma once
// Readable QStrings in GoogleTest messages. Every test file that compares
// QStrings includes this one header, so the printer is the same everywhere.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
