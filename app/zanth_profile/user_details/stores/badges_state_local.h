#pragma once

#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::profile {

class UserState;

// The card's store of its achievements: whether the grid is expanded, and the signed-in user's
// badge count kept in step with the points-motivation profile.
class BadgesStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kCollapsedCount = 4;
    static constexpr int kHistoryCount = 3;

    struct Collaborators {
        UserState* user = nullptr;
        // Writes the signed-in user's number of badges; none: nothing is written.
        std::function<void(int count)> writeTotalBadges;
    };

    explicit BadgesStateLocal(Collaborators collaborators, QObject* parent = nullptr);

    bool showBadges() const { return m_showBadges; }
    QBindable<bool> bindableShowBadges() { return &m_showBadges; }
    // The held employee's badges; empty when none is held.
    QList<ZanthBadge> badges() const;
    // The same, none while no employee is held; follows a new record and a changed list.
    QBindable<std::optional<QList<ZanthBadge>>> bindableHeldBadges() { return &m_observed; }
    QList<ZanthBadge> badgesForHistory() const;

    // The expand button's arrow, turned when the grid opens or closes.
    void setExpandIcon(ZanthRotatedIcon* icon) { m_expandIcon = icon; }

    // Starts following the held employee's badges: not now, at each later change.
    void initialize();
    void showOrHideBadges();
    void dispose();

private:
    void badgesChanged();

    Collaborators m_c;
    QProperty<bool> m_showBadges{false};
    // The held employee's badge list; none while no employee is held.
    QProperty<std::optional<QList<ZanthBadge>>> m_observed;
    QPropertyNotifier m_badgesChangeDisposer;
    QPointer<ZanthRotatedIcon> m_expandIcon;
};

} // namespace zanth::profile
