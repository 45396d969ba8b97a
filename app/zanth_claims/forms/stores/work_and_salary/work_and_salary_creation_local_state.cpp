/*
 * Drives the form for ordering a work or salary document from opening to sending. The constructor
 * resolves the claim type and binds validity to the fields; initialize then connects the text
 * controllers, loads the reception points for the type and queues a redirect in case the type is
 * not on offer. request gathers the fields into a body, and submit sends it once the form is
 * valid. dispose ends the shared lifetime; initialize and submit check a guard from it after their
 * waits, so a form closed meanwhile is left untouched.
 */
#include "work_and_salary_creation_local_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QPointer>
#include <QTimer>

namespace zanth::claims {

namespace {

// The two types that need a child's name and birth date. The switch in request lists the same
// pair, so a new child type has to be added in both places.
bool isChildType(ClaimType type) { return type == ClaimType::childCare || type == ClaimType::birthAllowance; }

} // namespace

WorkAndSalaryCreationLocalState::WorkAndSalaryCreationLocalState(ClaimType type, Collaborators collaborators,
                                                                 QObject* parent)
    : NetworkState(parent), m_type(type), m_collaborators(std::move(collaborators)),
      m_kidBirthDateController(new TextEditingController(QString(), this)),
      m_yearController(new TextEditingController(QString(), this)),
      m_fioController(new TextEditingController(QString(), this)),
      m_descriptionController(new TextEditingController(QString(), this)) {
    // Names the bindable properties of the class, and runs before the body below writes or binds
    // any of them.
    reserveBindingStorage(this, m_claimType, m_noteVacation, m_noteSalary, m_noteJobAddress, m_noteExperience, m_count,
                          m_pickupPoint, m_recieptForm, m_fio, m_kidBirthDate, m_isKidBirthDateFilled, m_year,
                          m_selectedMonthInterval, m_description, m_isInitialized, m_isValid);
    const QDateTime now = clock::now();
    // A starting point for the date picker, not an answer: with a clock in 2024 it is 2014-01-01
    // 00:00 UTC. m_isKidBirthDateFilled stays false, so validity does not accept this date until
    // saveKidBirthDate runs.
    m_kidBirthDate = QDateTime(QDate(now.date().year() - 10, 1, 1), QTime(0, 0), Qt::UTC);
    m_year = now.toLocalTime().date().year();
    // Read once here; request sends this copy even if the collaborator would answer differently
    // later.
    m_unitGuid = m_collaborators.unitGuid ? m_collaborators.unitGuid() : std::nullopt;
    // Without a claims state m_claimType stays empty and the form is invalid; initialize tries the
    // lookup again.
    if (ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr)
        m_claimType = claims->claimTypeByCode(type);
    // Recomputed when a property it has read changes. For childCare with the date saved, a name of
    // one space and a reception point chosen, the result is true, because the receipt form already
    // starts as paperCopy. A plain assignment to m_isValid would drop the binding.
    m_isValid.setBinding([this] {
        const std::optional<ClaimTypeModel> model = m_claimType.value();
        if (!model)
            return false;
        // Any character counts for the name: it is not trimmed.
        if (isChildType(model->type) && (!m_isKidBirthDateFilled.value() || m_fio.value().isEmpty()))
            return false;
        return m_pickupPoint.value().has_value() && m_recieptForm.value().has_value();
    });
}

WorkAndSalaryCreationLocalState::~WorkAndSalaryCreationLocalState() = default;

ClaimReceptionPointsState* WorkAndSalaryCreationLocalState::requestPickupPointsState() const {
    return m_collaborators.points ? m_collaborators.points() : nullptr;
}

// True for workBook alone; an unresolved claim type gives false.
bool WorkAndSalaryCreationLocalState::isWorkCertificateCategory() const {
    const std::optional<ClaimTypeModel> model = m_claimType.value();
    return model && model->type == ClaimType::workBook;
}

// Copies the number into the text field. Nothing listens to the year controller, so text typed
// there does not reach m_year.
void WorkAndSalaryCreationLocalState::saveYear() { m_yearController->setText(QString::number(m_year.value())); }

// Shows the date held in m_kidBirthDate and marks it as given, which is what lets a child claim
// become valid.
void WorkAndSalaryCreationLocalState::saveKidBirthDate() {
    m_kidBirthDateController->setText(ExtDateTime::ruYearABBRMonthWeekdayDay(m_kidBirthDate.value()));
    m_isKidBirthDateFilled = true;
}

// Stops at the minimum: 3 becomes 2, while 1 stays 1 and sends no change.
void WorkAndSalaryCreationLocalState::decreaseCount() {
    if (m_count.value() > minCopiesCount)
        m_count = m_count.value() - 1;
}

// The type passed in chooses the reception points, and resolves m_claimType only if that is still
// empty; a model found earlier is kept, and m_type does not change.
QCoro::Task<void> WorkAndSalaryCreationLocalState::initialize(ClaimType type) {
    // A disposed state may be opened again. The restart comes before the guard is taken, since a
    // guard is only useful on a running lifetime.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    // Old connections are cut first, or a second initialize would leave two listeners on each
    // controller. On the first run the handles are empty and disconnect does nothing.
    QObject::disconnect(m_descriptionListener);
    QObject::disconnect(m_fioListener);
    m_descriptionListener = connect(m_descriptionController, &TextEditingController::valueChanged, this,
                                    [this] { m_description = m_descriptionController->text(); });
    m_fioListener = connect(m_fioController, &TextEditingController::valueChanged, this,
                            [this] { m_fio = m_fioController->text(); });
    saveYear();
    setLoading(true);
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    if (!m_claimType.value() && claims)
        m_claimType = claims->claimTypeByCode(type);
    if (ClaimReceptionPointsState* points = requestPickupPointsState()) {
        QPointer<ClaimReceptionPointsState> alive(points);
        // Emptied first: the list is shared, and another type's points must never be offered here.
        auto loading = points->refresh(type);
        co_await std::move(loading);
        // dispose may have run during the wait; the loading flag, the redirect and m_isInitialized
        // are then left alone.
        if (!guard.alive())
            co_return;
    }
    setLoading(false);
    // Only queues the redirect, so m_isInitialized is already true when the check runs.
    navigateToInitialPageBasedOnClaimType();
    m_isInitialized = true;
}

// Sends the user away only if the type cannot be ordered: with no work and salary types at all to
// the workspace, with some types but not this one to the selection page. If the type is included,
// the form stays where it is.
void WorkAndSalaryCreationLocalState::navigateToInitialPageBasedOnClaimType() {
    if (!m_claimType.value())
        return;
    QPointer<WorkAndSalaryCreationLocalState> self(this);
    // Runs on a later pass of the event loop, after initialize has finished its current step. The
    // claims state and the model are therefore read inside the callback, not captured here.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_collaborators.goNamed)
            return;
        ClaimsState* claims = self->m_collaborators.claims ? self->m_collaborators.claims() : nullptr;
        const std::optional<ClaimTypeModel> model = self->m_claimType.value();
        if (!claims || !model)
            return;
        if (claims->workAndSalaryTypes().isEmpty())
            self->m_collaborators.goNamed(QStringLiteral("self_services_workspace"));
        else if (!claims->isTypeIncluded(model->type))
            self->m_collaborators.goNamed(QStringLiteral("work_and_salary_entry_selections"));
    });
}

// Copies only the fields the type uses. For ndfl2 with a count of 2 and the year 2023 the body
// gets amount 2 and year 2023, while a child's name or a period held in the state stays out.
WorkAndSalaryClaimCreationRequest WorkAndSalaryCreationLocalState::request() const {
    WorkAndSalaryClaimCreationRequest r;
    const std::optional<ClaimTypeModel> model = m_claimType.value();
    // The resolved model wins over the type given at construction, which serves only while no
    // model is known.
    const ClaimType type = model ? model->type : m_type;
    r.claimType = type;
    r.formReceipt = m_recieptForm.value();
    r.receivingPoint = m_pickupPoint.value();
    r.vspNumber = m_unitGuid.value_or(QString());
    switch (type) {
    case ClaimType::workBook:
        r.amount = m_count.value();
        break;
    case ClaimType::personnelReference: {
        r.amount = m_count.value();
        // The list keeps this fixed order whatever order the boxes were ticked in. With the
        // starting values it is jobAddress, salary, experience.
        QList<PersonnelRequestRequiredInfo> info;
        if (m_noteVacation.value())
            info << PersonnelRequestRequiredInfo::vacation;
        if (m_noteJobAddress.value())
            info << PersonnelRequestRequiredInfo::jobAddress;
        if (m_noteSalary.value())
            info << PersonnelRequestRequiredInfo::salary;
        if (m_noteExperience.value())
            info << PersonnelRequestRequiredInfo::experience;
        r.dataForReference = info;
        // Blanks go as typed; only an empty comment stays out.
        if (!m_description.value().isEmpty())
            r.description = m_description.value();
        break;
    }
    case ClaimType::ndfl2:
        r.amount = m_count.value();
        r.year = m_year.value();
        break;
    case ClaimType::childCare:
    case ClaimType::birthAllowance:
        r.fioChild = m_fio.value();
        r.dateBirth = m_kidBirthDate.value();
        break;
    case ClaimType::socialProtection:
        r.period = m_selectedMonthInterval.value();
        break;
    default:
        break;
    }
    return r;
}

// An earlier error is cleared even when the call then stops because the form is invalid or there
// is no repository.
QCoro::Task<void> WorkAndSalaryCreationLocalState::submit() {
    clearError();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!isValid() || !m_claimType.value() || !repository)
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // The body is built before the wait, so edits made while the claim is being sent do not alter
    // it.
    auto sending = repository->createNewWorkAndSalaryClaim(request());
    const LoadResult<ClaimPtr> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    QPointer<WorkAndSalaryCreationLocalState> self(this);
    // The retry handed to finish can be called long after this coroutine has ended, hence the
    // QPointer. It runs submit from the start, so validity is checked again and the body is built
    // from the fields as they are then.
    if (finish(result, [self] {
            if (self)
                spawn(self.data(), [self] { return self->submit(); }, "WorkAndSalaryCreationLocalState::submit");
        }) &&
        result.data)
        setPayload(QVariant::fromValue(*result.data));
}

// Contains no wait of its own. Ending the lifetime makes a pending initialize or submit stop at
// its guard check; the entered values are kept.
QCoro::Task<void> WorkAndSalaryCreationLocalState::dispose() {
    m_lifetime.end();
    m_isInitialized = false;
    m_stateInitStarted = false;
    QObject::disconnect(m_descriptionListener);
    QObject::disconnect(m_fioListener);
    co_return;
}

// One "name: value" line per field for diagnostics, with "null" for an unset type, point or
// receipt form. The name, birth date and description appear as entered.
QString WorkAndSalaryCreationLocalState::toString() const {
    const std::optional<ClaimTypeModel> model = m_claimType.value();
    const std::optional<ClaimReceivingPoint> point = m_pickupPoint.value();
    const std::optional<RecieptFormType> form = m_recieptForm.value();
    QStringList lines{
        QStringLiteral("claimType: ") + (model ? claimType2Str(model->type) : QStringLiteral("null")),
        QStringLiteral("noteVacation: %1").arg(m_noteVacation.value()),
        QStringLiteral("noteSalary: %1").arg(m_noteSalary.value()),
        QStringLiteral("noteJobAddress: %1").arg(m_noteJobAddress.value()),
        QStringLiteral("noteExperience: %1").arg(m_noteExperience.value()),
        QStringLiteral("count: %1").arg(m_count.value()),
        QStringLiteral("pickupPoint: ") + (point ? QString::number(point->id) : QStringLiteral("null")),
        QStringLiteral("recieptForm: ") + (form ? recieptTypeStatus2String(*form) : QStringLiteral("null")),
        QStringLiteral("fio: ") + m_fio.value(),
        QStringLiteral("kidBirthDate: ") + m_kidBirthDate.value().toString(Qt::ISODate),
        QStringLiteral("isKidBirthDateFilled: %1").arg(m_isKidBirthDateFilled.value()),
        QStringLiteral("year: %1").arg(m_year.value()),
        QStringLiteral("selectedMonthInterval: %1").arg(m_selectedMonthInterval.value()),
        QStringLiteral("description: ") + m_description.value(),
        QStringLiteral("isInitialized: %1").arg(m_isInitialized.value()),
        QStringLiteral("stateInitStarted: %1").arg(m_stateInitStarted),
        QStringLiteral("isMinCopiesCount: %1").arg(isMinCopiesCount()),
        QStringLiteral("isMaxCopiesCount: %1").arg(isMaxCopiesCount()),
        QStringLiteral("isValid: %1").arg(m_isValid.value()),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace zanth::claims
