#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QWidget>

#include <functional>

namespace zanth::dms {

class DmsAndInsuranceState;
class DmsState;

// The two insurers' contacts, deployment values.
struct Insurers {
    struct Medical {
        QString name, site, hotline, travelShop, representativeMail, secondRepresentativeMail;
    } medical;
    struct Group {
        QString name, headOfLossSettlement, phone, extension, mail;
    } group;
    static Insurers fromDeployment();
};

// One kind of insurance: its fixed texts, for the medical policy the employee's own policy and
// the calculator's entry, and the contacts of its insurer.
class DmsAndInsuranceDetailPage : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        DmsAndInsuranceType type = DmsAndInsuranceType::travelInsurance;
        bool isMainOffice = false;
        DmsState* policy = nullptr; // the medical policy's store
        Insurers insurers;
        std::function<void()> openCalculator;
        // Dials the digits with the pauses and extension after them.
        std::function<void(const QString& digits, const QString& after)> dial;
    };

    DmsAndInsuranceDetailPage(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~DmsAndInsuranceDetailPage() override;

    DmsAndInsuranceState* state() const { return m_state; }
    // The texts shown, in reading order, for the readers of the page.
    QStringList texts() const;
    QWidget* policyBlock() const { return m_policy; }
    QWidget* calculatorLink() const { return m_calculator; }

    // The group insurer's phone as shown, and as dialled after "tel:+".
    static QString groupPhoneText(const Insurers::Group& group);
    static QString groupDialTail(const Insurers::Group& group);

private:
    QWidget* buildPolicyBlock();
    void fillPolicyBlock();

    KitContext& m_kit;
    Settings m_settings;
    DmsAndInsuranceState* m_state = nullptr;
    QWidget* m_policy = nullptr;
    QWidget* m_calculator = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace zanth::dms
