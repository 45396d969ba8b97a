#pragma once

#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_profile/user_details/ui/badges_section.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace zanth::profile {

// The whole award history the card handed over, one row a badge in the given order. It holds no
// store: it shows the list it was given.
class BadgesHistoryPage : public QWidget {
    Q_OBJECT
public:
    // The close of the page: none closes it through the kit.
    BadgesHistoryPage(BadgesViewContext context, QList<ZanthBadge> badges, std::function<void()> onBack = {},
                      QWidget* parent = nullptr);

    // The route's extra value as a badge list; anything else is none.
    static QList<ZanthBadge> badgesOf(const QVariant& extra);
};

} // namespace zanth::profile
