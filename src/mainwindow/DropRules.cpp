/*
 * Answers questions about a drag from plain values: URLs, text and field frames. A drop is reduced
 * to local paths, whose first entry decides whether it is taken. For dragged text, the focus rule
 * walks the fixed field order and returns the first hit, so earlier fields win where frames
 * overlap.
 */
#include "mainwindow/DropRules.h"

#include "app/FileTypes.h"

#include <QLocale>

namespace DropRules {

QStringList localFiles(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

bool takesDrop(const QStringList &files)
{
    return !files.isEmpty() && ScanType::contains(fileTypeName(files.first()));
}

bool isNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The C locale goes first, so "12.50" counts as a number even where the user's locale writes a
    // decimal comma.
    QLocale::c().toDouble(t, &ok);
    if (!ok)
        QLocale().toDouble(t, &ok);
    return ok;
}

namespace {

// The result points into the caller's list and is valid only as long as that list is unchanged.
const Field *find(const QList<Field> &fields, const QString &name)
{
    for (const Field &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool between(int low, int value, int high)
{
    return low < value && value < high;
}

} // namespace

QString focusTarget(int x, int y, const QString &text, const QList<Field> &fields)
{
    const Field *company = find(fields, QStringLiteral("FieldCompany"));
    // Without a company field the shared column starts at 0.
    const int columnLeft = company ? company->frame.left() : 0;
    const bool number = isNumber(text);
    for (const QString &name : focusOrder()) {
        const Field *f = find(fields, name);
        if (!f)
            continue;
        const bool ownColumn = name == QLatin1String("FieldWarranty") || name == QLatin1String("FieldDateContract");
        if (ownColumn && !f->visible)
            continue;
        if ((name == QLatin1String("FieldAmount") || name == QLatin1String("FieldWarranty")) && !number)
            continue;
        const int left = ownColumn ? f->frame.left() : columnLeft;
        const int height = name == QLatin1String("TextAreaDetail") ? f->frame.height() : 22;
        // With left 100 and width 200, x hits from 101 to 299.
        if (between(left, x, left + f->frame.width()) && between(f->frame.top(), y, f->frame.top() + height))
            return name;
    }
    return QString();
}

} // namespace DropRules
