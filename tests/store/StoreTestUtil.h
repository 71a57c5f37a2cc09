#pragma once
// Small helpers shared by the store tests.

#include "platform/Database.h"
#include "store/StoreSchema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QtCore/qtestsupport_core.h>

inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// "type name sql" of every schema object but SQLite's own, in creation order.
inline QStringList schemaOf(Database &db)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (st.next())
        out << st.text(0) + QLatin1Char(' ') + st.text(1) + QLatin1Char(' ') + st.text(2);
    return out;
}

inline QString configValue(Database &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name=?"), {name}).toString();
}

inline QStringList column(Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    Statement st = db.prepare(sql);
    st.bindAll(values);
    while (st.next())
        out << (st.isNull(0) ? QStringLiteral("<null>") : st.text(0));
    return out;
}

// Waits until the list's indexes, made in the background after an opening
// for writing, are in the open archive: from then on its bytes stay as they
// are and the list walks them.
inline bool listIndexesMade(Database &db)
{
    return QTest::qWaitFor(
        [&]() {
            return StoreSchema::hasListIndexes(db);
        },
        30000);
}
