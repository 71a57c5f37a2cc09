#pragma once
// The values the entry form takes over once a company is settled: from one
// earlier document, or from that company's documents filed before (its
// most recent ones). Company and reference texts match anywhere in the
// stored ones, as typed: quotes, "%" and "_" match literally, and the
// letters A to Z in either case.

#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace CompanyFill {

// What one document gives: reference, book, tags, category and warranty.
struct Document {
    QString reference;
    QString book;     // book code, never empty
    QStringList tags; // empty: the form keeps its tags
    QString category;
    bool warranty = false;
    int warrantyMonths = 0;
};

// The document with that ID, when it exists and has a book code.
std::optional<Document> document(Database &db, qint64 id);

// The reference of the company's most recent document ("" without one).
QString latestReference(Database &db, const QString &company);

// The book code of the company's most recent document, narrowed to those
// whose reference holds the given one when it is not empty; "" without one.
QString latestBook(Database &db, const QString &company, const QString &reference);

// Category, tags and warranty of the company's most recent document (same
// narrowing), when it has a category.
struct Group {
    QString category;
    QStringList tags; // empty: the form keeps its tags
    bool warranty = false;
    int warrantyMonths = 0;
};
std::optional<Group> latestGroup(Database &db, const QString &company, const QString &reference);

// All the company's documents give the form: the reference (the given one,
// else the latest), then the book and group narrowed by that reference.
struct Latest {
    QString reference;
    QString book; // "" without one
    std::optional<Group> group;
};
Latest latest(Database &db, const QString &company, const QString &reference);

// The tags of a stored tag text ("a</tags>b").
QStringList splitTags(const QString &stored);

} // namespace CompanyFill
