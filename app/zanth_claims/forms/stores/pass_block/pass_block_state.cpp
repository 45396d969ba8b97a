#include "pass_block_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QTimer>

namespace zanth::claims {

QString passBlockingRouteType(PassBlockingType type) {
    return type == PassBlockingType::lost ? QStringLiteral("passBlocking-lost") : QStringLiteral("passBlocking-other");
}

PassBlockingType passBlockingTypeFromRoute(const QString& word) {
    return word == QStringLiteral("passBlocking-lost") ? PassBlockingType::lost : PassBlockingType::other;
}

PassBlockState::PassBlockState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)),
      m_reasonController(new TextEditingController(QString(), this)) {
    reserveBindingStorage(this, m_isInitialized, m_subType, m_reason, m_isValid);
    // Blanks count: the text goes as typed.
    m_isValid.setBinding([this] { return m_reason.value().size() > 3; });
}

PassBlockState::~PassBlockState() = default;

QCoro::Task<void> PassBlockState::initialize(PassBlockingType type) {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    m_isInitialized = false;
    m_subType = type;
    QObject::disconnect(m_reasonListener);
    m_reasonListener = connect(m_reasonController, &TextEditingController::valueChanged, this,
                               [this] { m_reason = m_reasonController->text(); });
    if (type != PassBlockingType::other)
        m_reasonController->setText(passBlockingTypeTitle(type));
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    if (claims && claims->passBlockingTypes().isEmpty()) {
        // The service offers this user no blocking: back to the workspace once this frame is drawn.
        QPointer<PassBlockState> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_collaborators.goNamed)
                self->m_collaborators.goNamed(QStringLiteral("self_services_workspace"));
        });
    }
    m_isInitialized = true;
    co_return;
}

QCoro::Task<PassBlockOutcome> PassBlockState::sendRequest() {
    clearError();
    const std::optional<PassBlockingType> type = m_subType.value();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!type || !repository || isLoading())
        co_return PassBlockOutcome::nothing;
    const auto guard = m_lifetime.guard();
    begin();
    const std::optional<QString> unit = m_collaborators.unitGuid ? m_collaborators.unitGuid() : std::nullopt;
    auto sending = repository->createPassBlockingClaim(m_reason.value(), *type, unit);
    const LoadResult<ClaimPtr> result = co_await std::move(sending);
    if (!guard.alive())
        co_return PassBlockOutcome::nothing;
    QPointer<PassBlockState> self(this);
    const bool created = finish(result, [self] {
        if (self)
            spawn(self.data(), [self]() -> QCoro::Task<void> {
                auto again = self->sendRequest();
                co_await std::move(again);
            }, "PassBlockState::sendRequest");
    });
    if (created)
        co_return PassBlockOutcome::success;
    co_return result.noConnection ? PassBlockOutcome::lostConnection : PassBlockOutcome::failure;
}

QCoro::Task<void> PassBlockState::dispose() {
    m_lifetime.end();
    m_isInitialized = false;
    m_reason = QString();
    QObject::disconnect(m_reasonListener);
    m_reasonController->clear();
    co_return;
}

QString PassBlockState::toString() const {
    const std::optional<PassBlockingType> type = m_subType.value();
    return QStringLiteral("isInitialized: %1\nstateInitStarted: %2\nsubType: %3\nreason: %4\nisValid: %5")
        .arg(m_isInitialized.value())
        .arg(m_stateInitStarted)
        .arg(type ? passBlockingTypeCode(*type) : QStringLiteral("null"), m_reason.value())
        .arg(m_isValid.value());
}

} // namespace zanth::claims
