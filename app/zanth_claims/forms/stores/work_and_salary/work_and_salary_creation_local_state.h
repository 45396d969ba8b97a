/*
 * Holds the state of one document order as bindable properties, so that a view can bind to a field
 * or follow its change signal. Small setters change the values, while validity is derived from
 * them by a binding. The name and description come in through text controllers instead and are
 * copied into their properties only between initialize and dispose. Services are reached through
 * functions supplied at construction. The expected order is initialize, edits, submit and finally
 * dispose, after which initialize may start again.
 */
#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {
class TextEditingController;
}

namespace zanth::claims {

class ClaimReceptionPointsState;
class ClaimsRepository;
class ClaimsState;

// A work-book copy, a reference or a certificate being ordered: the sections its type needs, the
// reception point, and one create call as the whole sending (no drafts, no photos).
class WorkAndSalaryCreationLocalState : public NetworkState {
    Q_OBJECT
public:
    // The floor decreaseCount keeps, equal to the starting value of m_count.
    static constexpr int minCopiesCount = 1;
    // Compared for equality by isMaxCopiesCount: a count of 5 gives true, 4 gives false.
    static constexpr int maxCopiesCount = 5;

    // Functions rather than pointers, so that a service is looked up when it is needed and may
    // appear later than this state. Any of them may be left empty, and the three returning
    // pointers may return null; code using them has to check both, as the present methods do.
    struct Collaborators {
        // Asked on each submit; without a repository nothing is sent.
        std::function<ClaimsRepository*()> repository;
        // Used to resolve the claim type and, after loading, to decide whether the form may stay
        // open.
        std::function<ClaimsState*()> claims;
        std::function<ClaimReceptionPointsState*()> points;
        // Called once, in the constructor. No value ends up as an empty vspNumber in the request.
        std::function<std::optional<QString>()> unitGuid;
        // Receives a route name; when empty, the redirect after initialize is skipped.
        std::function<void(QString name)> goNamed;
    };

    WorkAndSalaryCreationLocalState(ClaimType type, Collaborators collaborators, QObject* parent = nullptr);
    ~WorkAndSalaryCreationLocalState() override;

    // The type given at construction. It may differ from the type in claimType(), which is the one
    // request prefers.
    ClaimType type() const { return m_type; }
    // The four controllers are children of this state, so the references are valid only as long as
    // it lives.
    TextEditingController& kidBirthDateController() const { return *m_kidBirthDateController; }
    TextEditingController& yearController() const { return *m_yearController; }
    TextEditingController& fioController() const { return *m_fioController; }
    TextEditingController& descriptionController() const { return *m_descriptionController; }
    // Asks the collaborator anew on each call and returns null if there is none; the result is not
    // owned by the caller.
    ClaimReceptionPointsState* requestPickupPointsState() const;

    std::optional<ClaimTypeModel> claimType() const { return m_claimType; }
    // The bindable accessors expose the live property, so a write through one goes straight into
    // the state and replaces any binding the property had.
    QBindable<std::optional<ClaimTypeModel>> bindableClaimType() { return &m_claimType; }
    bool noteVacation() const { return m_noteVacation; }
    QBindable<bool> bindableNoteVacation() { return &m_noteVacation; }
    bool noteSalary() const { return m_noteSalary; }
    QBindable<bool> bindableNoteSalary() { return &m_noteSalary; }
    bool noteJobAddress() const { return m_noteJobAddress; }
    QBindable<bool> bindableNoteJobAddress() { return &m_noteJobAddress; }
    bool noteExperience() const { return m_noteExperience; }
    QBindable<bool> bindableNoteExperience() { return &m_noteExperience; }
    int count() const { return m_count; }
    QBindable<int> bindableCount() { return &m_count; }
    std::optional<ClaimReceivingPoint> pickupPoint() const { return m_pickupPoint; }
    QBindable<std::optional<ClaimReceivingPoint>> bindablePickupPoint() { return &m_pickupPoint; }
    std::optional<RecieptFormType> recieptForm() const { return m_recieptForm; }
    QBindable<std::optional<RecieptFormType>> bindableRecieptForm() { return &m_recieptForm; }
    // Has no setter or bindable accessor: the value follows the text of fioController, and only
    // while the listener from initialize is connected.
    QString fio() const { return m_fio; }
    // Holds a default date before the user has picked one; isKidBirthDateFilled tells the two
    // apart.
    QDateTime kidBirthDate() const { return m_kidBirthDate; }
    QBindable<QDateTime> bindableKidBirthDate() { return &m_kidBirthDate; }
    bool isKidBirthDateFilled() const { return m_isKidBirthDateFilled; }
    QBindable<bool> bindableIsKidBirthDateFilled() { return &m_isKidBirthDateFilled; }
    int year() const { return m_year; }
    QBindable<int> bindableYear() { return &m_year; }
    // Sent as the period of a socialProtection claim, and ignored for the other types.
    int selectedMonthInterval() const { return m_selectedMonthInterval; }
    QBindable<int> bindableSelectedMonthInterval() { return &m_selectedMonthInterval; }
    // Follows descriptionController in the same way as fio, and is sent only with a
    // personnelReference claim.
    QString description() const { return m_description; }
    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    // A plain flag without a change signal. It is set from outside through the setter and put back
    // to false by dispose; no method here bases a decision on it.
    bool stateInitStarted() const { return m_stateInitStarted; }
    void setStateInitStarted(bool value) { m_stateInitStarted = value; }

    bool isMinCopiesCount() const { return m_count.value() == minCopiesCount; }
    bool isMaxCopiesCount() const { return m_count.value() == maxCopiesCount; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    bool isWorkCertificateCategory() const;

    void saveYear();
    // Changes the value alone; the text in yearController follows on the next saveYear.
    void setYear(int year) { m_year = year; }
    void saveKidBirthDate();
    // Neither updates the text nor marks the date as given. Call saveKidBirthDate afterwards to do
    // both.
    void setKidBirthDate(const QDateTime& date) { m_kidBirthDate = date; }
    void changeMonthInterval(int months) { m_selectedMonthInterval = months; }
    // Passing nullopt clears the choice and makes the form invalid again.
    void setPickupPoint(std::optional<ClaimReceivingPoint> point) { m_pickupPoint = std::move(point); }
    void setRecieptForm(std::optional<RecieptFormType> form) { m_recieptForm = form; }
    // The four note setters take an optional and treat a missing value as false.
    void changeNoteSalary(std::optional<bool> value) { m_noteSalary = value.value_or(false); }
    void changeNoteVacation(std::optional<bool> value) { m_noteVacation = value.value_or(false); }
    void changeNoteJobAddress(std::optional<bool> value) { m_noteJobAddress = value.value_or(false); }
    void changeNoteExperience(std::optional<bool> value) { m_noteExperience = value.value_or(false); }
    void increaseCount() { m_count = m_count.value() + 1; }
    void decreaseCount();

    // Safe to repeat on the same object: the listeners are replaced, not added, and the entered
    // values stay.
    QCoro::Task<void> initialize(ClaimType type);
    // Returns without sending when the form is invalid. On success the created claim becomes the
    // payload that payloadClaim reads.
    QCoro::Task<void> submit();
    QCoro::Task<void> dispose();
    // The created claim of the last submit, if any.
    ClaimPtr payloadClaim() const { return payload().value<ClaimPtr>(); }
    // The body submit would send now.
    WorkAndSalaryClaimCreationRequest request() const;

    QString toString() const;

Q_SIGNALS:
    // Emitted by the bindable properties below, each of which names its own signal; no method
    // emits them by hand.
    void claimTypeChanged();
    void noteVacationChanged();
    void noteSalaryChanged();
    void noteJobAddressChanged();
    void noteExperienceChanged();
    void countChanged();
    void pickupPointChanged();
    void recieptFormChanged();
    void fioChanged();
    void kidBirthDateChanged();
    void isKidBirthDateFilledChanged();
    void yearChanged();
    void selectedMonthIntervalChanged();
    void descriptionChanged();
    void isInitializedChanged();
    void isValidChanged();

private:
    void navigateToInitialPageBasedOnClaimType();

    ClaimType m_type;
    Collaborators m_collaborators;
    TextEditingController* m_kidBirthDateController = nullptr;
    TextEditingController* m_yearController = nullptr;
    TextEditingController* m_fioController = nullptr;
    TextEditingController* m_descriptionController = nullptr;
    // Kept so that initialize can replace the two listeners and dispose can cut them without
    // touching other connections to the controllers.
    QMetaObject::Connection m_fioListener;
    QMetaObject::Connection m_descriptionListener;
    std::optional<QString> m_unitGuid;
    bool m_stateInitStarted = false;
    // Guards taken from it before a wait tell afterwards whether dispose has run in between.
    Lifetime m_lifetime;
    // With the starting values below, a resolved type that is not a child type lacks only a
    // reception point to be valid. The year's 0 is overwritten in the constructor. m_isValid is
    // declared last and so is destroyed first, before the fields its binding reads.
    Q_OBJECT_BINDABLE_PROPERTY(WorkAndSalaryCreationLocalState, std::optional<ClaimTypeModel>, m_claimType,
                               &WorkAndSalaryCreationLocalState::claimTypeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_noteVacation, false,
                                         &WorkAndSalaryCreationLocalState::noteVacationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_noteSalary, true,
                                         &WorkAndSalaryCreationLocalState::noteSalaryChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_noteJobAddress, true,
                                         &WorkAndSalaryCreationLocalState::noteJobAddressChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_noteExperience, true,
                                         &WorkAndSalaryCreationLocalState::noteExperienceChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, int, m_count, 1,
                                         &WorkAndSalaryCreationLocalState::countChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WorkAndSalaryCreationLocalState, std::optional<ClaimReceivingPoint>, m_pickupPoint,
                               &WorkAndSalaryCreationLocalState::pickupPointChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, std::optional<RecieptFormType>, m_recieptForm,
                                         RecieptFormType::paperCopy, &WorkAndSalaryCreationLocalState::recieptFormChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WorkAndSalaryCreationLocalState, QString, m_fio, &WorkAndSalaryCreationLocalState::fioChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WorkAndSalaryCreationLocalState, QDateTime, m_kidBirthDate,
                               &WorkAndSalaryCreationLocalState::kidBirthDateChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_isKidBirthDateFilled, false,
                                         &WorkAndSalaryCreationLocalState::isKidBirthDateFilledChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, int, m_year, 0,
                                         &WorkAndSalaryCreationLocalState::yearChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, int, m_selectedMonthInterval, 3,
                                         &WorkAndSalaryCreationLocalState::selectedMonthIntervalChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WorkAndSalaryCreationLocalState, QString, m_description,
                               &WorkAndSalaryCreationLocalState::descriptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_isInitialized, false,
                                         &WorkAndSalaryCreationLocalState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkAndSalaryCreationLocalState, bool, m_isValid, false,
                                         &WorkAndSalaryCreationLocalState::isValidChanged)
};

} // namespace zanth::claims
