#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QStackedLayout;

namespace zanth {
class KitContext;
class VirtualList;
} // namespace zanth

namespace zanth::score {

// What a row and its sheet show of an accrual, by the scheme.
struct HistoryTexts {
    QString main;
    QString captionHead;
    QString captionTail;
    QString sheetTitle;
    QString sheetCaption;
    QString sheetCaptionDetail;
    QString sheetPositionType;
};
HistoryTexts historyTexts(const ProductDetail& item, OptionalMotivationType type);
// "+ 500", or the bare number for 0.
QString pointsWithSign(qint64 value);

// One row of the list: an accrual, with the date header above it when it starts a date and the
// separator below it.
struct HistoryRow {
    int index = 0;
    bool header = false;
    QString headerText;
    bool divider = false;
    bool last = false;
    HistoryTexts texts;
    qint64 score = 0;
    bool operator==(const HistoryRow& other) const {
        return index == other.index && header == other.header &&
               headerText == other.headerText && divider == other.divider && last == other.last &&
               texts.main == other.texts.main && texts.captionHead == other.texts.captionHead &&
               texts.captionTail == other.texts.captionTail && score == other.score;
    }
};
QList<HistoryRow> historyRows(const QList<ProductDetail>& items, OptionalMotivationType type);
int historyRowHeight(const HistoryRow& row);

// The accruals grouped by date, paged at their end: while more can come the list's last row is a
// placeholder, which asks for the next page when it comes into view; a tap (or Enter) opens the
// accrual's sheet.
class ScoreHistoryList : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The placeholder at the list's end came into view.
        std::function<void()> loadMore;
        std::function<void(const ProductDetail&)> open;
    };
    ScoreHistoryList(KitContext& kit, Hooks hooks, QWidget* parent = nullptr);

    void display(const QList<ProductDetail>& items, bool canLoadMore, OptionalMotivationType type);
    VirtualList* list() const { return m_list; }
    // The placeholder that ends the list while more can come.
    QWidget* loadingRow() const { return m_loadingRow; }
    // Room above the rows (or the empty view) that scrolls with them: a header lies over it.
    void setTopInset(int pixels);
    int topInset() const { return m_topInset; }
    // The list or the empty view, whichever shows.
    QAbstractScrollArea* currentArea() const;
    QList<HistoryRow> rows() const;
    int loadMoreAsked() const { return m_asked; }

Q_SIGNALS:
    // The list or the empty view scrolled, or the one showing changed.
    void scrolled();

private:
    class Rows;
    void paintRow(QPainter& painter, const QRect& rect, int row);

    KitContext& m_kit;
    Hooks m_hooks;
    QStackedLayout* m_stack = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    Rows* m_rows = nullptr;
    QList<ProductDetail> m_items;
    QWidget* m_emptyView = nullptr;
    QWidget* m_loadingRow = nullptr;
    int m_topInset = 0;
    int m_asked = 0;
};

} // namespace zanth::score
