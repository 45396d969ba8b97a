#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageWrapper;
class ClaimReceptionPointsState;
class WorkAndSalaryCreationLocalState;

// A reception point in the points list: "name, region", its id in digits.
struct RequestPickupPointDropdownOption {
    ClaimReceivingPoint point;
    static ZanthDropdownOption option(const ClaimReceivingPoint& point);
};

// A form of receipt in its list, by its label; it has no id.
struct RecieptFormTypeDropdownOption {
    RecieptFormType type = RecieptFormType::paperCopy;
    static QString label(RecieptFormType type);
    static ZanthDropdownOption option(RecieptFormType type);
};

// What the certificates' form uses beside the claims area's context.
struct WorkAndSalaryPagesContext {
    ClaimsPagesContext claims;
    ClaimReceptionPointsState* points = nullptr;
};

// The order of one work-and-salary document: the sections of its type over its own store, the
// reception points with their retry, and "Отправить запрос".
class WorkAndSalaryCreationPage : public QWidget {
    Q_OBJECT
public:
    WorkAndSalaryCreationPage(WorkAndSalaryPagesContext context, ClaimType type, QWidget* parent = nullptr);
    ~WorkAndSalaryCreationPage() override;

    WorkAndSalaryCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }
    // The year and birth-date sheets, opened as their fields do.
    QCoro::Task<void> openYearPicker();
    QCoro::Task<void> openBirthDatePicker();

private:
    void startWhenClaimsReady();
    void buildFrame();
    QWidget* content();
    void followValidity();
    void maybeShowPointsDialog();
    QCoro::Task<void> showPointsDialog();
    QCoro::Task<void> send();

    WorkAndSalaryPagesContext m_context;
    ClaimType m_type;
    WorkAndSalaryCreationLocalState* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    bool m_closing = false;
    bool m_pointsDialogShowing = false;
};

} // namespace zanth::claims
