#pragma once

#include "zanth_common/models/user/department.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/departments_state.h"
#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::workspace {

// The structure tab: one level of the department tree, the employees of one department, or the
// departments a search found, as the store's current step says; each new step fades in.
class DepartmentsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 400;

    DepartmentsPage(KitContext& kit, DepartmentsState& state, std::function<void(const ZanthUser&)> openUser,
                    QWidget* parent = nullptr);

    // The part shown now; null without a step.
    ContactsRowsList* part() const { return m_part; }
    AnimatedFade* fade() const { return m_fade; }
    // "departments", "departmentUsers", "search" or "" for the part shown.
    QString partName() const { return m_partName; }

    // The rows of each part for the store's state; exposed for the group order.
    static QList<ContactsRow> searchRows(const QList<Department>& found);
    static QString groupTitle(DepartmentType type);

private:
    void showStep();
    void fill();

    KitContext& m_kit;
    QPointer<DepartmentsState> m_state;
    std::function<void(const ZanthUser&)> m_openUser;
    QPointer<AnimatedFade> m_fade;
    QPointer<ContactsRowsList> m_part;
    QString m_partName;
    std::optional<QString> m_shownStep;
};

} // namespace zanth::workspace
