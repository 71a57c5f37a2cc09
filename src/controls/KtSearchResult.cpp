#include "controls/KtSearchResult.h"

#include "app/BoxBlur.h"
#include "app/KtColor.h"
#include "app/PopupPanel.h"
#include "controls/KeyCodes.h"

#include <QCache>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

QColor panelFill()
{
    return KtColor::KtdarkMode() ? KtColor::grey(32) : KtColor::grey(255);
}

constexpr int kRowHeight = 20;
// Between the list's bottom and the popup's: the panel's lower edge and its shadow.
constexpr int kUnderList = 24;

// Every row on the panel's fill; selection highlight and text stay the list's.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, panelFill());
        QStyleOptionViewItem opt = option;
        // Only the highlighted (selected) row stands out.
        opt.state &= ~QStyle::State_HasFocus;
        opt.palette.setColor(QPalette::Text, KtColor::KttextColor());
        QStyledItemDelegate::paint(painter, opt, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }
};

// A blurred rounded rectangle: the panel's drop shadow, made once per size.
QImage shadowImage(QSize panel, int blur, const QColor &colour)
{
    static QCache<QString, QImage> cache(8);
    const QString key = QStringLiteral("%1x%2/%3/%4").arg(panel.width()).arg(panel.height()).arg(blur).arg(colour.rgba());
    if (QImage *hit = cache.object(key))
        return *hit;
    const int margin = blur * 2;
    QPainterPath panelPath;
    panelPath.addRoundedRect(QRectF(margin, margin, panel.width(), panel.height()), 8, 8);
    // Two box passes each way approximate a Gaussian.
    const QImage img = BoxBlur::shadow(panelPath, QSize(panel.width() + 2 * margin, panel.height() + 2 * margin),
                                       colour, std::max(1, blur / 2), 2);
    cache.insert(key, new QImage(img));
    return img;
}

} // namespace

KtSearchResult::KtSearchResult(QWidget *parent) : QWidget(parent)
{
    PopupPanel::mark(this);
    resize(350, 164);
    setFocusPolicy(Qt::NoFocus);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListSearch"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list->setUniformItemSizes(true);
    m_list->setDragEnabled(false);
    m_list->setItemDelegate(new ResultDelegate(m_list));
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(pal);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        const int row = ListIndex();
        if (row != -1)
            emit ItemSelected(List(row), true);
    });
}

void KtSearchResult::AddRow(const QString &text)
{
    m_list->addItem(text);
    fitHeight();
}

void KtSearchResult::AddRows(const QStringList &texts)
{
    m_list->addItems(texts);
    fitHeight();
}

void KtSearchResult::DeleteAllRows()
{
    m_list->clear();
    fitHeight();
}

void KtSearchResult::setFitsRows(bool fit)
{
    if (fit == m_fitsRows)
        return;
    if (fit)
        m_fullHeight = height();
    m_fitsRows = fit;
    if (fit)
        fitHeight();
    else
        resize(width(), m_fullHeight);
}

int KtSearchResult::heightForRows(int rows)
{
    return rows * kRowHeight + kUnderList;
}

void KtSearchResult::fitHeight()
{
    if (m_fitsRows)
        resize(width(), std::min(m_fullHeight, heightForRows(std::max(1, ListCount()))));
}

int KtSearchResult::ListCount() const
{
    return m_list->count();
}

int KtSearchResult::ListIndex() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void KtSearchResult::setListIndex(int index)
{
    if (index < 0 || index >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString KtSearchResult::List(int index) const
{
    if (index < 0 || index >= m_list->count())
        return QString();
    return m_list->item(index)->text();
}

void KtSearchResult::setScrollPosition(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_list->scrollToItem(m_list->item(row), QAbstractItemView::PositionAtTop);
}

void KtSearchResult::Hide()
{
    DeleteAllRows();
    setVisible(false);
    emit LostFocus();
}

bool KtSearchResult::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only the primary button picks; the others neither pick nor
            // move the highlight behind the owner's back.
            if (mouse->button() != Qt::LeftButton)
                return true;
            // The list takes the second click of a double click on another
            // row than the first as a fresh press.
            QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint());
            const bool press = type == QEvent::MouseButtonPress ||
                               (type == QEvent::MouseButtonDblClick && item != m_list->currentItem());
            if (item && press) {
                // The pick is raised before the list moves its highlight, so
                // the owner still sees the row highlighted at the press.
                const QPointer<QListWidget> list(m_list);
                emit ItemSelected(item->text(), false);
                if (!list)
                    return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = Keys::text(key->key(), key->text());
        if (text.isEmpty())
            return QWidget::eventFilter(watched, event);
        const Keys::KeyInHand held(key->key(), key->modifiers());
        if (KeyDown && KeyDown(text))
            return true;
        const ushort c = text.at(0).unicode();
        // A pick and a close end with the key: passed on, the list would
        // ignore it and the form around the popup would take it as its own
        // Return (Save) or Escape (Cancel).
        if ((c == Keys::Space || c == Keys::Return || c == Keys::Enter) && ListIndex() != -1) {
            emit ItemSelected(List(ListIndex()), true);
            return true;
        }
        if (c == Keys::Escape) {
            emit ItemSelected(QString(), false);
            Hide();
            return true;
        }
        if (c == Keys::Tab) {
            emit Tab();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KtSearchResult::resizeEvent(QResizeEvent *)
{
    m_list->setGeometry(18, 0, std::max(0, width() - 36), std::max(0, height() - kUnderList));
}

void KtSearchResult::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const bool dark = KtColor::KtdarkMode();
    const QColor fill = panelFill();
    const QColor frame = dark ? KtColor::grey(172, 128) : KtColor::grey(32, 192);
    const int pw = std::max(width() - 36, 60);
    // The panel ends 14 pixels under the list (its shadow below that).
    const int ph = std::max(height() - 10, 20);
    const int blur = 10;
    const QImage shadow = shadowImage(QSize(pw, ph), blur, KtColor::grey(32, 128));
    g.drawImage(QPointF(18 - 2 * blur, -8 + 8 - 2 * blur), shadow);
    const QRectF panel(18, -8, pw, ph);
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawRoundedRect(panel, 8, 8);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(frame, 1));
    g.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
