/*
 * Declares three widgets, for all sections, one section and one tag, and the context they are
 * built from. Each page keeps its own copy of the context and reports taps through its callbacks,
 * so none of them opens another page itself.
 */
#pragma once

#include "zanth_common/ui/bind/once_per_turn.h"
#include "zanth_discounts/stores/discounts_page_stores.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class KitContext;
class ZanthDashboardCard;
}

namespace zanth::discounts {

class DiscountList;

// kit and discounts are borrowed and must outlive the pages. Every page dereferences kit; the tag
// page builds its store from repository and does not touch discounts.
struct DiscountsPagesContext {
    KitContext* kit = nullptr;
    DiscountsState* discounts = nullptr;
    DiscountsByTagStateLocal::RepositoryLookup repository;
    std::function<void(const QString& category)> openCategory;
    std::function<void(std::int64_t id)> openDiscount;
};

// "Скидки и льготы": one tile a section, in seven rows.
class DiscountsPage : public QWidget {
    Q_OBJECT
public:
    explicit DiscountsPage(DiscountsPagesContext context, QWidget* parent = nullptr);
    QList<ZanthDashboardCard*> tiles() const { return m_tiles; }

private:
    // Stays ahead of m_state, whose initializer reads m_c.discounts.
    DiscountsPagesContext m_c;
    DiscountsPageStateLocal m_state;
    QList<ZanthDashboardCard*> m_tiles;
};

// One section's discounts, paged by five as the loading row comes into view.
class DiscountsByCategoryPage : public QWidget {
    Q_OBJECT
public:
    DiscountsByCategoryPage(DiscountsPagesContext context, QString category, QWidget* parent = nullptr);
    ~DiscountsByCategoryPage() override;

private:
    void rebuild();
    void schedule();

    DiscountsPagesContext m_c;
    DiscountsByCategoryPageStateLocal m_state;
    QWidget* m_body = nullptr;
    DiscountList* m_list = nullptr;
    // Declared last and so destroyed first, before the members that rebuild uses.
    OncePerTurn m_turn{this, [this] { rebuild(); }};
};

// The discounts of one tag; the title is the tag as "#tag".
class DicsountsByTagPage : public QWidget {
    Q_OBJECT
public:
    DicsountsByTagPage(DiscountsPagesContext context, QString tag, QWidget* parent = nullptr);
    ~DicsountsByTagPage() override;

    DiscountsByTagStateLocal& state() { return *m_state; }
    QString title() const { return m_title; }

private:
    void rebuild();
    void schedule();

    DiscountsPagesContext m_c;
    // Built from m_c.repository, so it must stay below m_c.
    std::unique_ptr<DiscountsByTagStateLocal> m_state;
    QString m_title;
    QWidget* m_body = nullptr;
    DiscountList* m_list = nullptr;
    OncePerTurn m_turn{this, [this] { rebuild(); }};
};

} // namespace zanth::discounts
