#pragma once
// LIKE patterns for bound values: the value's "\", "%" and "_" are escaped
// with "\", so it matches literally under ESCAPE '\'.

#include <QString>

namespace LikePattern {

inline QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// "%" + value + "%": the texts that contain the value.
inline QString containing(const QString &value)
{
    return QLatin1Char('%') + escaped(value) + QLatin1Char('%');
}

} // namespace LikePattern
