#pragma once

#include "zanth_common/stores/user_params_state.h"
#include "zanth_information/models/employee_steps.h"

#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::information {

// How far a new employee has come through the first steps: kept in a preference and in the
// employee's server settings, never lowered by a tap.
class EmployeeState : public UserParamsState {
    Q_OBJECT
public:
    struct Collaborators {
        // The preference "employeeSteps"; a missing or unreadable one reads 0.
        std::function<int()> readStored;
        std::function<void(int)> writeStored;
    };

    EmployeeState(UserSettingsRepository& repository, Collaborators collaborators, QObject* parent = nullptr);

    int passedSteps() const { return m_passedSteps.value(); }
    QBindable<int> bindablePassedSteps() { return &m_passedSteps; }
    const EmployeeStep& currentStep() const { return EmployeeSteps::values()[m_currentIndex.value()]; }
    int currentIndex() const { return m_currentIndex.value(); }
    QBindable<int> bindableCurrentIndex() { return &m_currentIndex; }
    bool isLastStep() const { return m_currentIndex.value() + 1 == EmployeeSteps::kCount; }

    // The stored count, read once the store is made and again after a logout.
    void initialize();
    // Reads the stored count when a logout cleared the store since.
    void initializeIfReset();
    void goToEmployeeStep(int index);
    void goToNextStep();
    // Stores the count and saves it on the server; saves run one at a time, and of the counts
    // asked for meanwhile only the highest goes next.
    QCoro::Task<void> savePassedCount(int count);
    // Logout: the first step and no count, read again for the next user.
    void reset();

    QString toString() const;

private:
    void tryOpenNextStep();

    Collaborators m_c;
    QProperty<int> m_passedSteps{0};
    QProperty<int> m_currentIndex{0};
    bool m_reset = false;
    bool m_saving = false;
    std::optional<int> m_pending;
};

} // namespace zanth::information
