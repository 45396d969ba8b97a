#pragma once

#include <QWidget>

namespace zanth {
class KitContext;
class ProfileInsuranceSource;
} // namespace zanth

namespace zanth::profile {

// The own card's policy number and programme, each while it is known; nothing while the policy
// is missing. Follows the insurance store as its load ends.
class InsuranceRows : public QWidget {
    Q_OBJECT
public:
    InsuranceRows(KitContext& kit, ProfileInsuranceSource& insurance, QWidget* parent = nullptr);

private:
    void rebuild(const QString& policyNumber, const QString& programName);

    KitContext& m_kit;
};

} // namespace zanth::profile
