#pragma once

#include "zanth_discounts/stores/discount_state.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::discounts {

// One discount: its amount, validity and place, its four texts, contacts, tags and the row of
// like, favourite, share and views.
class DiscountDetailPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        KitContext* kit = nullptr;
        DiscountState::Collaborators stores;
        std::function<void(const QString& tag)> openTag;
        std::function<void(const CmsDiscount& discount)> share;
        std::function<void(const QStringList& urls, int index)> openPictures;
    };

    DiscountDetailPage(Context context, std::int64_t id, QWidget* parent = nullptr);
    ~DiscountDetailPage() override;

    DiscountPageStateLocal& state() { return m_state; }

private:
    void schedule();
    void rebuild();
    QWidget* content(const CmsDiscount& discount);
    QWidget* actions(const CmsDiscount& discount);

    Context m_c;
    DiscountPageStateLocal m_state;
    QWidget* m_body = nullptr;
    bool m_queued = false;
};

} // namespace zanth::discounts
