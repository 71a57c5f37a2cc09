#pragma once
// Marks the web and mail addresses of a plain text area as links
// (underlined, in the link colour of the palette) while the user types,
// and opens the one under the pointer on a Ctrl+click. Only http, https
// and mailto addresses are ever opened.

#include <QSyntaxHighlighter>
#include <QUrl>

#include <functional>

class QPlainTextEdit;

class DetailLinks : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // Attaches itself to the area's text and mouse; owned by the area.
    explicit DetailLinks(QPlainTextEdit *area);

    // The address at a position of the text, or an empty URL.
    QUrl linkAt(int position) const;

    // Opens an address (the desktop's handler unless a test answers).
    std::function<void(const QUrl &)> open;

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_area;
};
