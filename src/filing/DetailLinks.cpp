/*
 * Finds addresses through EntryForm::detailLinks both when a block is highlighted and when a click
 * is resolved, so what is underlined and what opens agree. A Ctrl+click travels from the event
 * filter through linkAt to the open callback; other events go on to the base class. No links are
 * cached: linkAt scans the block's text again.
 */
#include "filing/DetailLinks.h"

#include "filing/EntryForm.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>

DetailLinks::DetailLinks(QPlainTextEdit *area) : QSyntaxHighlighter(area->document()), m_area(area)
{
    setParent(area);
    // Mouse events of a text area arrive at its viewport, so the filter is installed there and not
    // on the area.
    area->viewport()->installEventFilter(this);
    open = [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

void DetailLinks::highlightBlock(const QString &text)
{
    QTextCharFormat link;
    link.setForeground(m_area->palette().color(QPalette::Link));
    link.setFontUnderline(true);
    for (const EntryForm::DetailLink &l : EntryForm::detailLinks(text))
        setFormat(l.start, l.length, link);
}

QUrl DetailLinks::linkAt(int position) const
{
    const QTextBlock block = m_area->document()->findBlock(position);
    if (!block.isValid())
        return QUrl();
    const int inBlock = position - block.position();
    for (const EntryForm::DetailLink &l : EntryForm::detailLinks(block.text())) {
        // The end is exclusive: start 4 and length 5 cover positions 4 to 8.
        if (inBlock >= l.start && inBlock < l.start + l.length) {
            const QUrl url(l.url, QUrl::TolerantMode);
            const QString scheme = url.scheme().toLower();
            // Checks the scheme again, so a wider pattern in detailLinks cannot by itself hand
            // other schemes to the desktop.
            if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                                  || scheme == QLatin1String("mailto")))
                return url;
        }
    }
    return QUrl();
}

bool DetailLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && e->modifiers().testFlag(Qt::ControlModifier)) {
            const QUrl url = linkAt(m_area->cursorForPosition(e->position().toPoint()).position());
            if (!url.isEmpty() && open) {
                open(url);
                return true;
            }
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
