#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class PullToRefresh;
class VirtualList;
} // namespace zanth

namespace zanth::discounts {

// A list of discount rows that builds only the rows in view, so a section of thousands opens and
// scrolls as quickly as one of ten. A loading row follows the last discount while more can come;
// `more` runs when it comes into view, once for each count of rows until it leaves the view or
// the list is pulled.
class DiscountList : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString name;        // the scroll area's object name
        QString accessible;  // what a screen reader calls the list
        int top = 0;         // room above the first row
        int bottom = 0;      // room below the last row
        bool cardsForLoading = false; // the loading row as a skeleton card rather than an info card
        std::function<void(std::int64_t id)> open;
        std::function<void()> more;
        std::function<QCoro::Task<void>()> refresh;
    };

    DiscountList(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~DiscountList() override;

    void setDiscounts(const QList<CmsDiscount>& discounts, bool loadingRow);
    // Rows drawn again, for a new theme.
    void redraw();
    VirtualList* list() const { return m_list; }

private:
    class Model;
    class Row;
    void checkLoadingRow();

    KitContext& m_kit;
    Settings m_s;
    Model* m_model = nullptr;
    VirtualList* m_list = nullptr;
    int m_askedAt = -1;
    int m_generation = 0;
};

} // namespace zanth::discounts
