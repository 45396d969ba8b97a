#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace zanth {

// One row of the quick-actions box, built by the caller.
struct ZanthQuickActionData {
    std::function<void()> onTap;
    QString title;
    bool isDestructive = false;
    // The overlay starts closing before onTap runs.
    bool closeOnTap = true;
    bool isSecondary = false;
    // Makes the icon at the right end of the row each time the row is built; none: no icon.
    std::function<QWidget*()> icon;
    // Not empty: the row opens this list instead of running onTap.
    QList<ZanthQuickActionData> subActions;
};

} // namespace zanth
