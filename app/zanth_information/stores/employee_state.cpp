#include "employee_state.h"

#include "zanth_common/utils/async/spawn.h"

#include <algorithm>

namespace zanth::information {

EmployeeState::EmployeeState(UserSettingsRepository& repository, Collaborators collaborators, QObject* parent)
    : UserParamsState(repository, parent), m_c(std::move(collaborators)) {}

void EmployeeState::initialize() {
    m_reset = false;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // A stored count below 0 or unreadable counts none passed.
    m_passedSteps = std::max(0, m_c.readStored ? m_c.readStored() : 0);
}

void EmployeeState::initializeIfReset() {
    if (m_reset)
        initialize();
}

void EmployeeState::goToEmployeeStep(int index) {
    if (index < 0 || index >= EmployeeSteps::kCount)
        return;
    m_currentIndex = index;
    tryOpenNextStep();
}

void EmployeeState::goToNextStep() {
    const int next = m_currentIndex.value() + 1;
    if (next >= EmployeeSteps::kCount)
        return;
    m_currentIndex = next;
    if (m_passedSteps.value() < next)
        m_passedSteps = next + 1;
    tryOpenNextStep();
}

void EmployeeState::tryOpenNextStep() {
    const int reached = m_currentIndex.value() + 1;
    if (m_passedSteps.value() <= reached)
        m_passedSteps = reached;
    spawn(this, savePassedCount(m_passedSteps.value()), "EmployeeState::savePassedCount");
}

QCoro::Task<void> EmployeeState::savePassedCount(int count) {
    if (m_c.writeStored)
        m_c.writeStored(count);
    if (m_saving) {
        m_pending = std::max(m_pending.value_or(count), count);
        co_return;
    }
    const auto guard = m_lifetime.guard();
    m_saving = true;
    std::optional<int> next = count;
    while (next && guard.alive()) {
        auto saving = changeNewEmployeeStep(*next);
        co_await std::move(saving);
        next = std::exchange(m_pending, std::nullopt);
    }
    if (guard.alive())
        m_saving = false;
}

void EmployeeState::reset() {
    // Ends the saves under way: the next user's count is none of this one's.
    m_lifetime.end();
    m_saving = false;
    m_pending.reset();
    m_passedSteps = 0;
    m_currentIndex = 0;
    // The preference is the device's, not the user's: left as it was, the next user's first read
    // would take this one's count if their own settings had not come yet or named none.
    if (m_c.writeStored)
        m_c.writeStored(0);
    m_reset = true;
    clearState();
}

QString EmployeeState::toString() const {
    return QStringLiteral("passedSteps: %1\ncurrentStep: %2\nisLastStep: %3")
        .arg(passedSteps())
        .arg(currentStep().title)
        .arg(isLastStep() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace zanth::information
