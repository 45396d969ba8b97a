#pragma once

#include <QBindable>
#include <QCoroTask>
#include <QString>

namespace zanth {

// What the employee card reads and writes of its neighbours. The insurance and the points-motivation
// modules give their own; a source nobody gave stays null: the card then shows no insurance rows
// and writes no badge count.

// The signed-in user's insurance policy.
class ProfileInsuranceSource {
public:
    virtual ~ProfileInsuranceSource() = default;
    // Loads the policy unless a load runs; lazily: without showing as loading.
    virtual QCoro::Task<void> loadDms(bool lazyLoading) = 0;
    // Empty while the policy, or its programme, is missing.
    virtual QBindable<QString> bindablePolicyNumber() = 0;
    virtual QBindable<QString> bindableProgramName() = 0;
};

// The points-motivation profile's count of the signed-in user's badges ("Мои достижения").
class ProfileBadgesCounter {
public:
    virtual ~ProfileBadgesCounter() = default;
    virtual void setTotalBadges(int count) = 0;
};

} // namespace zanth
