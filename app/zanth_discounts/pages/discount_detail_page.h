#pragma once

#include "zanth_discounts/stores/discount_state.h"

#include <QPointer>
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
    // whole: the page is drawn anew even when only the summary changed.
    void schedule(bool whole = true);
    void rebuild();
    QWidget* content(const CmsDiscount& discount);
    QWidget* actions(const CmsDiscount& discount);
    // The favourite button and the views count, from the discount shown now.
    void refreshActions();

    Context m_c;
    DiscountPageStateLocal m_state;
    QWidget* m_body = nullptr;
    // The discount the page was last drawn from: a change of its summary alone redraws the actions.
    std::optional<CmsDiscount> m_built;
    QPointer<QWidget> m_favouriteHolder;
    QPointer<QWidget> m_viewsHolder;
    bool m_queued = false;
    bool m_wholePending = false;
};

} // namespace zanth::discounts
