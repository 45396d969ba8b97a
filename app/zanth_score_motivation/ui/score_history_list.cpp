/*
 * Turns accruals into painted rows of a virtual list and shows an empty view in its place when
 * there are none. display() stores the items, historyRows() derives each row's header, texts and
 * separator from an item and its neighbours, and the model serves those rows to historyRowHeight()
 * and paintRow(), which must agree on one pixel layout. A click or keyboard activation goes from
 * the row's index back to the stored item and on to the open hook. The loading row at the end
 * leads to the loadMore hook, and further entries come in through another display() call.
 */
#include "score_history_list.h"

#include "score_elements.h"

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

namespace zanth::score {

namespace {

// A caption line of 16 and a main line of 20, the same heights paintRow steps through.
constexpr int kRowHeight = 36;
constexpr int kPlaceholderHeight = 70;
// Space above the date, the date's own line and the space below it, 52 in all.
constexpr int kHeaderHeight = 16 + 20 + 16;

// An accrual without a date is headed as if it were from the current day. The month name and day
// step in when ruFormatPrefix gives no value.
QString headerOf(const std::optional<QDateTime>& date) {
    const QDateTime day = date.value_or(clock::now());
    return ExtDateTime::ruFormatPrefix(day).value_or(ExtDateTime::ruMonthNameAndDay(day));
}

// The list's last row while more can come: a shimmering box in the rows' place.
class LoadingRow : public QWidget {
public:
    explicit LoadingRow(KitContext& kit) : m_kit(kit) {
        setObjectName(QStringLiteral("ScoreMotivationMainPage__itemsList__loading"));
        setAccessibleName(QStringLiteral("Загрузка"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // The side inset of 16 lines the box up with the texts of the rows, and the extra half
        // pixel centres the 1-pixel outline on whole pixels so that it stays sharp.
        box.addRoundedRect(QRectF(rect()).adjusted(16.5, 0.5, -16.5, -0.5), 12, 12);
        p.fillPath(box, qcolor(theme.colors().shimmerBase));
        p.setPen(QPen(qcolor(theme.colors().shimmerHighlight), 1));
        p.drawPath(box);
    }

private:
    KitContext& m_kit;
};

} // namespace

QString pointsWithSign(qint64 value) {
    return value == 0 ? points(0) : QStringLiteral("+ ") + points(value);
}

// An empty type compares unequal to scoreMsb and so takes the second branch. A missing name falls
// back to the fixed text, while a missing INN leaves just its label in the caption.
HistoryTexts historyTexts(const ProductDetail& item, OptionalMotivationType type) {
    HistoryTexts t;
    const QString none = QStringLiteral("Нет значения");
    if (type == MotivationType::scoreMsb) {
        t.main = item.product.productGroup.name.value_or(none);
        t.captionHead = QStringLiteral("ИНН ") + (item.inn ? QString::number(*item.inn) : QString());
        t.captionTail = QString::number(item.product.id);
        t.sheetTitle = item.product.name;
        t.sheetCaption = t.captionHead;
        t.sheetCaptionDetail = t.captionTail;
        t.sheetPositionType = item.documentNumber;
    } else {
        t.main = item.product.productDetailName.value_or(none);
        t.captionHead = item.product.name;
        t.captionTail = item.documentNumber;
        t.sheetTitle = t.main;
        t.sheetCaption = item.product.name;
        t.sheetCaptionDetail = item.documentNumber;
        t.sheetPositionType = item.positionType;
    }
    return t;
}

QList<HistoryRow> historyRows(const QList<ProductDetail>& items, OptionalMotivationType type) {
    QList<HistoryRow> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        HistoryRow row;
        // The position doubles as the model's key and as the way back to the accrual in m_items.
        row.index = int(i);
        row.last = i + 1 == items.size();
        const ProductDetail& item = items.at(i);
        // Whole optionals are compared, so neighbouring accruals that both lack a date share one
        // header.
        row.header = i == 0 || item.itemDate != items.at(i - 1).itemDate;
        if (row.header)
            row.headerText = headerOf(item.itemDate);
        if (!row.last) {
            const std::optional<QDateTime>& next = items.at(i + 1).itemDate;
            // Only the day of the month counts here, as the list has always drawn it.
            row.divider = item.itemDate.has_value() == next.has_value() &&
                          (!item.itemDate || item.itemDate->date().day() == next->date().day());
        }
        row.texts = historyTexts(item, type);
        row.score = item.score;
        rows << row;
    }
    return rows;
}

// The first of two accruals with the same date takes 52 + 36 + 32 = 120, and the second, if it
// ends the list, 36. Without a divider the gap is only 16, because the next row then starts with a
// header that brings 16 of its own.
int historyRowHeight(const HistoryRow& row) {
    return (row.header ? kHeaderHeight : 0) + kRowHeight + (row.last ? 0 : (row.divider ? 32 : 16));
}

class ScoreHistoryList::Rows : public ListModel<HistoryRow, int> {
public:
    // Keys are positions, so entries appended at the end leave the keys of the earlier rows as
    // they were.
    explicit Rows(QObject* parent) : ListModel<HistoryRow, int>([](const HistoryRow& row) { return row.index; }, parent) {
        // The rows are painted and hold no labels, so the model offers each one's content as a
        // single string.
        setDisplay([](const HistoryRow& row) -> QVariant {
            return row.texts.main + QStringLiteral(", ") + pointsWithSign(row.score) + QStringLiteral(" баллов, ") +
                   row.texts.captionHead + QStringLiteral(" • ") + row.texts.captionTail;
        });
    }
};

ScoreHistoryList::ScoreHistoryList(KitContext& kit, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("ScoreMotivationMainPage__itemsList"));
    m_stack = new QStackedLayout(this);
    // Created ahead of the list's callbacks, which read their rows from this model.
    m_rows = new Rows(this);
    m_list = new VirtualList(this);
    m_list->setObjectName(QStringLiteral("ScoreMotivationMainPage__itemsList__rows"));
    m_list->setAccessibleName(QStringLiteral("История начислений"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setKeyboardRows(true);
    m_list->setRowHeightFunction([this](int row, int) { return historyRowHeight(m_rows->item(row)); });
    m_list->setPaintedRows([this](QPainter& painter, const QRect& rect, int row) { paintRow(painter, rect, row); });
    m_list->setModel(m_rows);
    // Shared by mouse and keyboard. A row outside the model or an unset hook is ignored, and the
    // accrual is looked up through the row's stored index.
    const auto open = [this](int row) {
        if (row < 0 || row >= m_rows->rowCount() || !m_hooks.open)
            return;
        m_hooks.open(m_items.at(m_rows->item(row).index));
    };
    connect(m_list, &VirtualList::rowClicked, this, open);
    connect(m_list, &VirtualList::rowActivated, this, open);
    m_loadingRow = new LoadingRow(kit);
    m_list->setEndRow(m_loadingRow, kPlaceholderHeight);
    connect(m_list, &VirtualList::endReached, this, [this] {
        // Counted even when no hook is set, so loadMoreAsked() gives the number of requests and
        // not of pages received.
        ++m_asked;
        if (m_hooks.loadMore)
            m_hooks.loadMore();
    });
    m_stack->addWidget(m_list);
    ZanthEmptyResult::Settings empty;
    empty.title = QStringLiteral("Нет данных");
    auto* emptyView = new ZanthEmptyResult(kit, empty);
    emptyView->setObjectName(QStringLiteral("ScoreMotivationMainPage__itemsList__emptyView"));
    emptyView->setAccessibleName(QStringLiteral("Нет данных"));
    // Scrolls, so that a short list area does not push the cards above it.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("ScoreMotivationMainPage__itemsList__empty"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    pageGround(kit, area);
    area->setWidget(emptyView);
    // Has to follow setWidget(), which switches the widget's background filling on; left on, it
    // would cover the ground pageGround() gives the area.
    emptyView->setAutoFillBackground(false);
    m_emptyView = emptyView;
    m_empty = area;
    m_stack->addWidget(m_empty);
    // Both scroll bars and the switch of views feed one signal, so a listener need not know which
    // view shows and can read currentArea() when it fires.
    for (QAbstractScrollArea* scroller : {static_cast<QAbstractScrollArea*>(m_list), static_cast<QAbstractScrollArea*>(area)})
        connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScoreHistoryList::scrolled);
    connect(m_stack, &QStackedLayout::currentChanged, this, &ScoreHistoryList::scrolled);
}

void ScoreHistoryList::setTopInset(int pixels) {
    if (pixels == m_topInset)
        return;
    m_topInset = pixels;
    m_list->setTopInset(pixels);
    // The margin lies inside the scrolled widget, so this space moves with the content just as the
    // list's own inset does.
    m_emptyView->setContentsMargins(0, pixels, 0, 0);
}

// The cast from QWidget holds because the constructor stores the scroll area in m_empty, not the
// empty view inside it.
QAbstractScrollArea* ScoreHistoryList::currentArea() const {
    return m_stack->currentWidget() == m_empty ? static_cast<QAbstractScrollArea*>(m_empty)
                                               : static_cast<QAbstractScrollArea*>(m_list);
}

QList<HistoryRow> ScoreHistoryList::rows() const {
    QList<HistoryRow> out;
    for (int i = 0; i < m_rows->rowCount(); ++i)
        out << m_rows->item(i);
    return out;
}

void ScoreHistoryList::display(const QList<ProductDetail>& items, bool canLoadMore, OptionalMotivationType type) {
    // The items and the rows built from them are replaced together, since a row's index is only
    // meaningful for the list it came from.
    m_items = items;
    m_rows->setItems(historyRows(items, type));
    m_stack->setCurrentWidget(items.isEmpty() ? m_empty : static_cast<QWidget*>(m_list));
    // Drawn anew after each change of the store: an end in view asks again, for an ask made while
    // the store was still busy went unheard, and a page of entries this list filters out adds no
    // row to move the end. Out of view it waits for the user to scroll to it.
    m_list->setEndRowShown(false);
    // With no items the empty view is current and the loading row stays off, whatever canLoadMore
    // says.
    m_list->setEndRowShown(canLoadMore && !items.isEmpty());
}

// Walks down the row with y in the steps that historyRowHeight() adds up. A change to a height or
// gap here needs the same change there, or rows overlap or leave holes.
void ScoreHistoryList::paintRow(QPainter& p, const QRect& rect, int index) {
    const HistoryRow& row = m_rows->item(index);
    const ZanthTheme& theme = m_kit.theme();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect).adjusted(16, 0, -16, 0);
    double y = area.top();
    if (row.header) {
        y += 16;
        p.setFont(scoreText(theme, 16, 500, QColor()).font());
        p.setPen(qcolor(theme.colors().bodyText));
        p.drawText(QRectF(area.left(), y, area.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, row.headerText);
        y += 20 + 16;
    }
    // Only the font is taken from scoreText here, hence the empty colour; the pen gets its colour
    // from the theme at each paint, so a repaint is enough after a switch.
    const QFont captionFont = scoreText(theme, 12, 600, QColor()).font();
    p.setFont(captionFont);
    p.setPen(qcolor(theme.pick(kScoreStyle.grey)));
    const QString caption = row.texts.captionHead + QStringLiteral(" • ") + row.texts.captionTail;
    p.drawText(QRectF(area.left(), y, area.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(captionFont).elidedText(caption, Qt::ElideRight, int(area.width())));
    const QFont pointsFont = scoreText(theme, 16, 500, QColor()).font();
    const QString score = pointsWithSign(row.score);
    const int scoreWidth = QFontMetrics(pointsFont).horizontalAdvance(score);
    const QFont mainFont = scoreText(theme, 16, 400, QColor()).font();
    p.setFont(mainFont);
    p.setPen(qcolor(theme.colors().bodyText));
    // The points are measured first and keep their full width; the main text is elided in what
    // remains. In a row 360 wide with points 60 wide, that is 328 - 60 - 8 = 260.
    const QRectF mainLine(area.left(), y + 16, area.width() - scoreWidth - 8, 20);
    p.drawText(mainLine, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(mainFont).elidedText(row.texts.main, Qt::ElideRight, int(mainLine.width())));
    p.setFont(pointsFont);
    p.setPen(qcolor(theme.pick(kScoreStyle.greenText)));
    p.drawText(QRectF(area.right() - scoreWidth, y + 16, scoreWidth, 20), Qt::AlignRight | Qt::AlignVCenter, score);
    y += kRowHeight;
    if (!row.last && row.divider) {
        // Halfway down the gap of 32 that historyRowHeight() reserves when the divider is set.
        p.fillRect(QRectF(area.left(), y + 16, area.width(), 1), qcolor(theme.colors().divider));
    }
}

} // namespace zanth::score
