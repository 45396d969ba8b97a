#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QProperty>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace zanth {

class ZanthChip;

enum class UsersChipsNameFormat { firstName, shortName, fullName };

// A row of chips of the chosen employees; each can be removed unless locked.
class UsersChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    struct Settings {
        QList<ZanthUser> locked;
        std::function<void(const ZanthUser&)> onRemove;
        UsersChipsNameFormat nameFormat = UsersChipsNameFormat::shortName;
    };

    // Follows the list; it must outlive the row.
    UsersChips(KitContext& kit, QBindable<QList<ZanthUser>> users, Settings settings,
               QWidget* parent = nullptr);

    static QString chipLabel(const ZanthUser& user, UsersChipsNameFormat format);
    QList<ZanthChip*> chips() const { return m_chips; }

private:
    void rebuild(const QList<ZanthUser>& users);

    KitContext& m_kit;
    Settings m_settings;
    QHBoxLayout* m_row = nullptr;
    QList<ZanthChip*> m_chips;
};

} // namespace zanth
