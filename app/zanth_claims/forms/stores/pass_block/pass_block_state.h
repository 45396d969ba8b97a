#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {
class TextEditingController;
}

namespace zanth::claims {

class ClaimsRepository;
class ClaimsState;

// The route's "type" word of a reason, and back: anything but the lost one's word reads as other.
QString passBlockingRouteType(PassBlockingType type);
PassBlockingType passBlockingTypeFromRoute(const QString& word);

// How a sending ended: the claim made, the service's refusal (error holds it) or no connection
// (the no-connection page took over).
enum class PassBlockOutcome { success, failure, lostConnection, nothing };

// The request to block the user's pass: the reason chosen and its text, then one sending.
class PassBlockState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<ClaimsRepository*()> repository;
        std::function<ClaimsState*()> claims;
        // The signed-in user's unit; none without a user or a unit.
        std::function<std::optional<QString>()> unitGuid;
        std::function<void(QString name)> goNamed;
    };

    explicit PassBlockState(Collaborators collaborators, QObject* parent = nullptr);
    ~PassBlockState() override;

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool stateInitStarted() const { return m_stateInitStarted; }
    void setStateInitStarted(bool value) { m_stateInitStarted = value; }
    std::optional<PassBlockingType> subType() const { return m_subType; }
    QBindable<std::optional<PassBlockingType>> bindableSubType() { return &m_subType; }
    QString reason() const { return m_reason; }
    // The reason field's text; initialize starts copying it into reason.
    TextEditingController& reasonController() const { return *m_reasonController; }
    QBindable<QString> bindableReason() { return &m_reason; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }

    QCoro::Task<void> initialize(PassBlockingType type);
    // Keeps the failed call's request id for the failure dialog to offer.
    QCoro::Task<PassBlockOutcome> sendRequest();
    QCoro::Task<void> dispose();

    QString toString() const;

Q_SIGNALS:
    void isInitializedChanged();
    void subTypeChanged();
    void reasonChanged();
    void isValidChanged();

private:
    Collaborators m_collaborators;
    TextEditingController* m_reasonController = nullptr;
    QMetaObject::Connection m_reasonListener;
    bool m_stateInitStarted = false;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PassBlockState, bool, m_isInitialized, false, &PassBlockState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PassBlockState, std::optional<PassBlockingType>, m_subType, &PassBlockState::subTypeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PassBlockState, QString, m_reason, &PassBlockState::reasonChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PassBlockState, bool, m_isValid, false, &PassBlockState::isValidChanged)
};

} // namespace zanth::claims
