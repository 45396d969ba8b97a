#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <memory>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
}

namespace zanth::claims {

class FeedbackState;

// A topic as the form's list offers it.
struct FeedbackDropdownOption {
    FeedbackType type = FeedbackType::other;
    QString title;

    static QList<FeedbackDropdownOption> all();
    static FeedbackDropdownOption of(FeedbackType type);
    bool operator==(const FeedbackDropdownOption&) const = default;
};

// A feedback being written: its topic, its text and its photos (jpg, jpeg, png; five at most, 25 MB
// together), a draft continued, and the sending through the shared creation store.
class FeedbackCreationLocalState : public NetworkState {
    Q_OBJECT
public:
    static constexpr double kMaxFilesSizeInMb = 25.0;
    static constexpr int kMaxFilesCount = 5;
    static constexpr int kMaxTextLength = 1000;

    explicit FeedbackCreationLocalState(ClaimCreationLocalState::Collaborators creation, QObject* parent = nullptr);
    ~FeedbackCreationLocalState() override;

    ClaimCreationLocalState& claimCreationLocalState() const { return *m_creation; }
    AttachFilesState& attachState() const { return m_creation->attachState(); }
    ZanthTextFieldStateLocal& commentState() const { return *m_comment; }
    std::optional<FeedbackDropdownOption> option() const { return m_option; }
    QBindable<std::optional<FeedbackDropdownOption>> bindableOption() { return &m_option; }
    bool isOptionSelected() const { return m_option.value().has_value(); }
    bool isValidated() const { return m_isValidated; }
    QBindable<bool> bindableIsValidated() { return &m_isValidated; }
    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    // The draft found, the claim given or the one just created.
    ClaimPtr currentClaim() const;

    QCoro::Task<void> initialize(ClaimPtr claim);
    void setCurrentOption(std::optional<FeedbackDropdownOption> option);
    // Ignored while a sending runs or the form is not valid.
    QCoro::Task<void> submit();
    QCoro::Task<void> deleteClaim();
    QCoro::Task<void> dispose();

    QString toString() const;

Q_SIGNALS:
    void optionChanged();
    void isValidatedChanged();
    void isInitializedChanged();

private:
    void fillingOutForms();

    ClaimCreationLocalState* m_creation = nullptr;
    std::unique_ptr<ZanthTextFieldStateLocal> m_comment;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(FeedbackCreationLocalState, std::optional<FeedbackDropdownOption>, m_option,
                               &FeedbackCreationLocalState::optionChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackCreationLocalState, bool, m_isValidated, false,
                                         &FeedbackCreationLocalState::isValidatedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackCreationLocalState, bool, m_isInitialized, false,
                                         &FeedbackCreationLocalState::isInitializedChanged)
};

// The detail page's store: which feedback it asked for, and whether the held one is it.
class FeedbackDetailPageStateLocal : public NetworkState {
    Q_OBJECT
public:
    FeedbackDetailPageStateLocal(FeedbackState& feedback, qint64 id, QObject* parent = nullptr);

    qint64 id() const { return m_id; }
    // The held feedback when it is the one asked for: an earlier one never stands in for a failed load.
    ClaimPtr claim() const;
    bool isClaimLoaded() const { return claim() != nullptr; }

    QCoro::Task<void> initialize(ClaimPtr claim);

    QString toString() const;

private:
    FeedbackState& m_feedback;
    qint64 m_id;
    Lifetime m_lifetime;
};

} // namespace zanth::claims
