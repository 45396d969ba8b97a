/*
 * Shows the board's ads two to a row in a virtual list and asks for the next page when the end
 * comes into view. BillboardPairsModel turns the flat list of ads into rows and tells the view the
 * least it can about a change. BillboardsGrid supplies row widgets of two cards, and bindRow fills
 * them by position. Binding the very last ad is what triggers loadMore, so paging follows from
 * scrolling.
 */
#include "billboards_grid.h"

#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace zanth::billboards {

void BillboardPairsModel::setAds(const QList<BillboardPtr>& ads) {
    const int before = rowCount();
    // Appending means that the old list is an exact start of the new one. The size check comes
    // first, as std::equal would otherwise read past the end of a shorter list.
    const bool appended = ads.size() >= m_ads.size() && std::equal(m_ads.begin(), m_ads.end(), ads.begin());
    if (!appended) {
        beginResetModel();
        m_ads = ads;
        endResetModel();
        return;
    }
    // An odd count leaves the last row half full. From 3 ads to 4 the rows stay at 2 and row 1
    // merely changes; from 3 to 5 row 1 changes and row 2 is inserted.
    const bool lastRowGrows = m_ads.size() % 2 == 1 && ads.size() > m_ads.size();
    const int after = int((ads.size() + 1) / 2);
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_ads = ads;
        endInsertRows();
    } else {
        m_ads = ads;
    }
    // The old last row is announced even when it was full: from 4 ads to 6 its ads stay, but its
    // second card is no longer the last and must lose the mark that more is to come.
    if (lastRowGrows && before > 0)
        Q_EMIT dataChanged(index(before - 1), index(before - 1));
    else if (before > 0 && after > before)
        Q_EMIT dataChanged(index(before - 1), index(before - 1));
}

int BillboardPairsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int((m_ads.size() + 1) / 2);
}

QVariant BillboardPairsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // Row 1 covers ads 2 and 3; a half full last row yields one title.
    const int first = index.row() * 2;
    QStringList titles;
    for (int i = first; i < first + 2 && i < m_ads.size(); ++i)
        titles << m_ads[i]->title();
    return titles.join(QStringLiteral(", "));
}

// Changes no data: it has the last row bound again, so that bindRow asks canLoadMore afresh.
void BillboardPairsModel::touchLastRow() {
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(rowCount() - 1), index(rowCount() - 1));
}

VirtualList* billboardsList(QWidget* parent, const QString& name, const QString& spokenName, int rowHeight) {
    auto* list = new VirtualList(parent);
    list->setObjectName(name);
    list->setAccessibleName(spokenName);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    list->viewport()->setAutoFillBackground(false);
    list->setRowHeight(rowHeight);
    return list;
}

BillboardsGrid::BillboardsGrid(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("BillboardsGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = billboardsList(this, QStringLiteral("BillboardsGridList"), QStringLiteral("Объявления"),
                            BillboardCard::kHeight + kGap);
    m_list->setModel(&m_model);
    m_list->setWidgetRows(
        [this](QWidget* parent) {
            auto* row = new QWidget(parent);
            auto* cells = new QHBoxLayout(row);
            cells->setContentsMargins(16, 0, 16, kGap);
            cells->setSpacing(kGap);
            for (int i = 0; i < 2; ++i) {
                auto* card = new BillboardCard(m_kit, m_settings.storageBase ? m_settings.storageBase() : QString(), row);
                card->setOnTap([this](const BillboardPtr& ad) {
                    if (m_settings.onTap)
                        m_settings.onTap(ad);
                });
                cells->addWidget(card, 1);
            }
            return row;
        },
        [this](QWidget* row, int index) { bindRow(row, index); });
    layout->addWidget(m_list);
    if (m_settings.refresh)
        m_pull = new PullToRefresh(m_list, m_settings.refresh, qcolor(kit.theme().app().colorScheme.primary));
}

void BillboardsGrid::setAds(const QList<BillboardPtr>& ads) { m_model.setAds(ads); }

void BillboardsGrid::pagingChanged() { m_model.touchLastRow(); }

// Covers the rows built at the moment, not all the ads. A card counts if it is visible or holds an
// ad, which leaves out the emptied second cell of an odd row.
QList<BillboardCard*> BillboardsGrid::cards() const {
    QList<BillboardCard*> out;
    for (int row : m_list->builtRows())
        if (QWidget* w = m_list->widgetForRow(row))
            for (BillboardCard* card : w->findChildren<BillboardCard*>(Qt::FindDirectChildrenOnly))
                if (card->isVisible() || card->billboard())
                    out << card;
    return out;
}

void BillboardsGrid::bindRow(QWidget* row, int index) {
    const QList<BillboardPtr>& ads = m_model.ads();
    const QList<BillboardCard*> cells = row->findChildren<BillboardCard*>(Qt::FindDirectChildrenOnly);
    const bool more = m_settings.canLoadMore && m_settings.canLoadMore();
    for (int i = 0; i < cells.size(); ++i) {
        // Row 2, second cell: 2 * 2 + 1 = 5, the sixth ad.
        const int at = index * 2 + i;
        BillboardCard* card = cells[i];
        if (at >= ads.size()) {
            // Rows are bound more than once, so an ad left from an earlier binding is dropped, not
            // just hidden.
            card->setBillboard(nullptr);
            card->setVisible(false);
            continue;
        }
        card->setVisible(true);
        const bool last = at == ads.size() - 1;
        card->setBillboard(ads[at], last && more);
        // The load is put off to the next turn because it may change the model while the list is
        // still binding rows. The flag keeps repeated bindings from queuing a second call, and is
        // cleared before loadMore so that later bindings can ask again.
        if (last && more && !m_loadScheduled && m_settings.loadMore) {
            m_loadScheduled = true;
            QPointer<BillboardsGrid> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self)
                    return;
                self->m_loadScheduled = false;
                self->m_settings.loadMore();
            });
        }
    }
}

} // namespace zanth::billboards
