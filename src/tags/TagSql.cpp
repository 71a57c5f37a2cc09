#include "tags/TagSql.h"

#include "platform/Database.h"
#include "tags/TagText.h"

#include <sqlite3.h>

namespace TagSql {

namespace {

QString textArgument(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

void hastag(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, TagText::holds(textArgument(argv[0]), textArgument(argv[1])) ? 1 : 0);
}

} // namespace

bool registerFunctions(Database &db)
{
    if (!db.handle())
        return false;
    const int rc = sqlite3_create_function_v2(db.handle(), "hastag", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              &hastag, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

QString matchClause()
{
    return QStringLiteral("hastag(Tags, ?)");
}

} // namespace TagSql
