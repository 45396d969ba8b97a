#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QAbstractListModel>
#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class PullToRefresh;
class VirtualList;
} // namespace zanth

namespace zanth::billboards {

class BillboardCard;

// A list of the board's rows over the page's ground: no frame, no sideways bar, rows alike.
VirtualList* billboardsList(QWidget* parent, const QString& name, const QString& spokenName, int rowHeight);

// The ads two a row, as rows of a list model: an appended page inserts rows.
class BillboardPairsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BillboardPairsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setAds(const QList<BillboardPtr>& ads);
    const QList<BillboardPtr>& ads() const { return m_ads; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row's row changed without the list changing (the paging placeholder comes or goes).
    void touchLastRow();

private:
    QList<BillboardPtr> m_ads;
};

// A two-column grid of ad cards, 158 px cells 16 px apart, built only where it is seen. While
// more can come, the last loaded ad stands as a placeholder and asks for the next page.
class BillboardsGrid : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<QString()> storageBase;
        std::function<void(const BillboardPtr&)> onTap;
        std::function<bool()> canLoadMore;
        // Run after the frame that built the placeholder.
        std::function<void()> loadMore;
        std::function<QCoro::Task<void>()> refresh;
    };

    static constexpr int kGap = 16;

    BillboardsGrid(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    void setAds(const QList<BillboardPtr>& ads);
    // canLoadMore changed: the last cell shows its card or the placeholder.
    void pagingChanged();
    VirtualList* list() const { return m_list; }
    BillboardPairsModel& model() { return m_model; }
    // The cards built now, in reading order.
    QList<BillboardCard*> cards() const;

private:
    void bindRow(QWidget* row, int index);

    KitContext& m_kit;
    Settings m_settings;
    BillboardPairsModel m_model;
    VirtualList* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    bool m_loadScheduled = false;
};

} // namespace zanth::billboards
