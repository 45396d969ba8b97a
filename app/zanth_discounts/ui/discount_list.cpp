/*
 * Shows discounts in a virtual list whose pooled row widgets are refilled as the user scrolls.
 * setDiscounts turns the discounts, plus an optional trailing loading entry, into model entries;
 * the list then asks for heights and bound widgets by index, and a tap or an activated row hands
 * the discount's id to the open callback. Scrolling, range changes and new data all end in
 * checkLoadingRow, which asks for more once the loading entry is in view. m_askedAt holds the row
 * index already asked for, and m_generation makes rows rebuild their content on a redraw.
 */
#include "discount_list.h"

#include "discount_row.h"

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace zanth::discounts {

namespace {

// Has to equal the height set in discountRow, since the list reserves this much for a row whatever
// the widget asks for.
constexpr int kRowHeight = 88;
constexpr int kGap = 12;
// The smallest 64-bit value, so the loading row's key stays apart from a discount's id as long as
// no id takes that value.
constexpr std::int64_t kLoadingKey = std::numeric_limits<std::int64_t>::min();

struct Entry {
    CmsDiscount discount;
    bool loading = false;
};

} // namespace

class DiscountList::Model : public ListModel<Entry, std::int64_t> {
public:
    explicit Model(QObject* parent)
        : ListModel([](const Entry& e) { return e.loading ? kLoadingKey : std::int64_t(e.discount.id); }, parent) {
        // Two loading entries are equal whatever discount they carry, because theirs is only a
        // default-made one.
        setEquality([](const Entry& a, const Entry& b) {
            return a.loading == b.loading && (a.loading || a.discount == b.discount);
        });
    }
};

// One pooled row: the discount's item or the loading row, made again only when what it shows
// changes, so a scroll step builds at most the rows that come into view.
class DiscountList::Row : public QWidget {
public:
    explicit Row(QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 0, 24, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void show(KitContext& kit, const Entry& entry, int generation, const Settings& s) {
        // A fresh row has no content and is always filled; later the same entry is skipped unless
        // the generation was raised, which forces a rebuild even for an equal entry.
        if (m_content && m_generation == generation && m_entry.loading == entry.loading &&
            (entry.loading || m_entry.discount == entry.discount))
            return;
        m_entry = entry;
        m_generation = generation;
        // Deleting the old content also takes it out of the layout, so the new one can go in at
        // index 0, above the stretch, and the spare height of the row falls below it.
        delete m_content;
        if (entry.loading) {
            if (s.cardsForLoading) {
                ZanthSkeletonCards::Settings cards;
                cards.count = 1;
                cards.spacing = kGap;
                cards.cardHeight = kRowHeight;
                cards.radius = 16;
                m_content = new ZanthSkeletonCards(kit, cards, this);
                m_content->setObjectName(QStringLiteral("Discounts__skeleton"));
            } else {
                m_content = new InfoCardSkeleton(kit, kRowHeight, 16, 0, this);
                m_content->setObjectName(QStringLiteral("Discounts__loading_row"));
            }
            m_content->setFixedHeight(kRowHeight);
        } else {
            // The callback and the id are copied into the handler, so a tap does not depend on the
            // entry passed in.
            m_content = discountRow(kit, entry.discount, [open = s.open, id = entry.discount.id] {
                if (open)
                    open(id);
            }, this);
        }
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_content);
        m_content->show();
    }

private:
    Entry m_entry;
    int m_generation = -1;
    QWidget* m_content = nullptr;
};

DiscountList::DiscountList(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_s(std::move(settings)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_model = new Model(this);
    m_list = new VirtualList(this);
    m_list->setObjectName(m_s.name);
    m_list->setAccessibleName(m_s.accessible);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setTopInset(m_s.top);
    // The gap belongs to the row above it, and the last row carries the bottom room as well: 88 +
    // 12 = 100 for a middle row, 140 for the last one when bottom is 40.
    m_list->setRowHeightFunction([this](int row, int) {
        return kRowHeight + kGap + (row == m_model->rowCount() - 1 ? m_s.bottom : 0);
    });
    m_list->setWidgetRows([](QWidget* parent) { return new Row(parent); },
                          [this](QWidget* widget, int row) {
                              if (row < 0 || row >= m_model->rowCount())
                                  return;
                              static_cast<Row*>(widget)->show(m_kit, m_model->item(row), m_generation, m_s);
                          });
    m_list->setModel(m_model);
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        // The loading row has no discount to open, so activating it does nothing.
        if (row < 0 || row >= m_model->rowCount() || m_model->item(row).loading || !m_s.open)
            return;
        m_s.open(m_model->item(row).discount.id);
    });
    layout->addWidget(m_list, 1);
    if (m_s.refresh)
        new PullToRefresh(
            m_list,
            [this]() -> QCoro::Task<void> {
                // Forgets the index already asked for, so after a pull the loading row can ask
                // again even if the number of rows is unchanged.
                m_askedAt = -1;
                auto refreshing = m_s.refresh();
                co_await std::move(refreshing);
            },
            qcolor(kit.theme().colors().brandGreen));
    QScrollBar* bar = m_list->verticalScrollBar();
    // Both signals are needed: the range also changes when rows are added or the view is resized,
    // which can bring the loading row into view without a scroll.
    connect(bar, &QScrollBar::valueChanged, this, [this] { checkLoadingRow(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { checkLoadingRow(); });
}

DiscountList::~DiscountList() = default;

// Replaces the whole content. The loading entry must stand last, because checkLoadingRow looks
// only there; with no discounts and loadingRow set it is the single row at index 0.
void DiscountList::setDiscounts(const QList<CmsDiscount>& discounts, bool loadingRow) {
    QList<Entry> entries;
    entries.reserve(discounts.size() + 1);
    for (const CmsDiscount& discount : discounts)
        entries.append(Entry{discount, false});
    if (loadingRow)
        entries.append(Entry{CmsDiscount(), true});
    m_model->setItems(std::move(entries));
    // After the list laid the new rows out.
    QTimer::singleShot(0, this, [this] { checkLoadingRow(); });
}

void DiscountList::redraw() {
    // Rows compare this number in show, so raising it first makes the rebinding below build their
    // content anew.
    ++m_generation;
    m_list->rebindBuiltRows();
}

void DiscountList::checkLoadingRow() {
    // With a loading row present this equals the number of discounts: 20 discounts put the loading
    // row at index 20.
    const int last = m_model->rowCount() - 1;
    if (last < 0 || !m_model->item(last).loading || !m_list->isVisible()) {
        return;
    }
    const QRect row = m_list->rowRect(last);
    // Out of view the mark is cleared, so the row asks again for the same count when it comes
    // back.
    if (!row.intersects(m_list->viewport()->rect())) {
        m_askedAt = -1;
        return;
    }
    // Once for each count: after a failure the row waits for a pull or to come into view anew.
    if (m_askedAt == last)
        return;
    // Set before the call, so a check that runs while more is at work returns above. If 20
    // discounts grow to 40, last becomes 40, differs from the mark and asks again.
    m_askedAt = last;
    if (m_s.more)
        m_s.more();
}

} // namespace zanth::discounts
