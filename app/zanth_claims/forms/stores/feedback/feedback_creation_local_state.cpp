/*
 * Holds the state of the feedback form and of the page that shows one feedback. The form store
 * keeps the topic and comment itself and leaves the claim, its files and the sending to a creation
 * store it owns; initialize() must finish before the fields count as ready, and dispose() ends the
 * work still suspended. The detail store keeps only an id and reads its claim from the shared
 * feedback store. Coroutines here check after an await that their store may still be used.
 */
#include "feedback_creation_local_state.h"

#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QPointer>

namespace zanth::claims {

QList<FeedbackDropdownOption> FeedbackDropdownOption::all() {
    return {of(FeedbackType::error), of(FeedbackType::proposal), of(FeedbackType::other)};
}

FeedbackDropdownOption FeedbackDropdownOption::of(FeedbackType type) { return {type, feedbackTypeLabel(type)}; }

FeedbackCreationLocalState::FeedbackCreationLocalState(ClaimCreationLocalState::Collaborators creation, QObject* parent)
    : NetworkState(parent), m_creation(new ClaimCreationLocalState(std::move(creation), this)),
      m_comment(std::make_unique<ZanthTextFieldStateLocal>()) {
    reserveBindingStorage(this, m_option, m_isValidated, m_isInitialized);
    m_creation->setAttachLimits(kMaxFilesSizeInMb, kMaxFilesCount);
    ZanthTextFieldStateLocal* comment = m_comment.get();
    AttachFilesState* files = &m_creation->attachState();
    // Blanks count as text: the text is not trimmed for the check.
    m_isValidated.setBinding([this, comment, files] {
        // Reading through the bindables is what ties the result to the comment and the files, so
        // it is recomputed when they change. A comment of one space has size 1 and passes; an
        // empty one fails.
        return m_option.value().has_value() && comment->bindableText().value().size() > 0 &&
               files->bindableIsEveryFileLegalSize().value() && files->bindableIsAllFilesNotExceedMaxSize().value() &&
               files->bindableIsFilesLegalCount().value();
    });
}

FeedbackCreationLocalState::~FeedbackCreationLocalState() = default;

// A claim of another kind in the creation store is reported as none, so callers may rely on a
// non-null result being a feedback.
ClaimPtr FeedbackCreationLocalState::currentClaim() const {
    const ClaimPtr claim = m_creation->currentClaim();
    return std::dynamic_pointer_cast<const FeedbackClaim>(claim) ? claim : ClaimPtr();
}

void FeedbackCreationLocalState::setCurrentOption(std::optional<FeedbackDropdownOption> option) { m_option = option; }

QCoro::Task<void> FeedbackCreationLocalState::initialize(ClaimPtr claim) {
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    setLoading(true);
    auto starting = m_comment->initialize();
    co_await std::move(starting);
    if (!guard.alive())
        co_return;
    // Only a feedback is continued here.
    const ClaimPtr feedback = std::dynamic_pointer_cast<const FeedbackClaim>(claim) ? claim : ClaimPtr();
    // A null claim is passed on when the given one is missing or of another kind; the form then
    // depends on what the creation store holds after this call.
    auto preparing = m_creation->initialize(feedback, ClaimType::feedback, ClaimsEntryType::feedbackRequests,
                                            StorageObjType::feedback);
    co_await std::move(preparing);
    if (!guard.alive())
        co_return;
    setLoading(false);
    // The fields are filled before the initialized flag rises, so whoever waits for the flag finds
    // the continued claim's text and topic already in place.
    fillingOutForms();
    m_isInitialized = true;
}

// Reads the claim back from the creation store rather than from the argument of initialize();
// without a feedback there, the fields stay as they are.
void FeedbackCreationLocalState::fillingOutForms() {
    const auto feedback = std::dynamic_pointer_cast<const FeedbackClaim>(m_creation->currentClaim());
    if (!feedback)
        return;
    m_comment->setText(feedback->description);
    m_comment->setControllerText(feedback->description);
    setCurrentOption(FeedbackDropdownOption::of(feedback->topic));
}

QCoro::Task<void> FeedbackCreationLocalState::submit() {
    const std::optional<FeedbackDropdownOption> chosen = m_option.value();
    // A second press while loading is dropped here, before it can clear the state of the running
    // sending. The test of the copied option also makes its dereference below valid.
    if (isLoading() || !isValidated() || !chosen)
        co_return;
    const auto guard = m_lifetime.guard();
    clearState();
    setLoading(true);
    auto request = std::make_shared<FeedbackClaimCreationRequest>();
    request->claimType = ClaimType::feedback;
    request->topic = chosen->type;
    request->description = m_comment->text();
    auto sending = m_creation->submit(isValidated(), std::move(request));
    co_await std::move(sending);
    if (guard.alive())
        setLoading(false);
}

QCoro::Task<void> FeedbackCreationLocalState::deleteClaim() {
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    auto deleting = m_creation->deleteClaim();
    co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    // Topic and comment are emptied only if the deletion left the clean flag set; otherwise the
    // user's input stays in the form.
    if (m_creation->isCleanClaim()) {
        m_option = std::nullopt;
        m_comment->reset();
    }
    m_creation->setCleanClaim(false);
    setLoading(false);
}

QCoro::Task<void> FeedbackCreationLocalState::dispose() {
    // Ended first, so that an initialize(), submit() or deleteClaim() still suspended stops at its
    // guard instead of writing into a form being closed. From here on the guard cannot tell
    // whether this object exists, hence the separate pointer below.
    m_lifetime.end();
    m_option = std::nullopt;
    m_isInitialized = false;
    QPointer<FeedbackCreationLocalState> self(this);
    auto text = m_comment->dispose();
    co_await std::move(text);
    // The store may be destroyed while the comment is being disposed of, and the creation store is
    // reached through a member, so it must not be read then.
    if (!self)
        co_return;
    auto creation = m_creation->dispose();
    co_await std::move(creation);
}

QString FeedbackCreationLocalState::toString() const {
    const std::optional<FeedbackDropdownOption> chosen = m_option.value();
    const ClaimPtr claim = currentClaim();
    return QStringLiteral("commentState: %1\noption: %2\nisOptionSelected: %3\nisValidated: %4\ncurrentClaim: %5\n"
                          "isShowAlertDialog: %6\nclaimDialogType: %7")
        .arg(m_comment->text(), chosen ? chosen->title : QStringLiteral("null"))
        .arg(isOptionSelected())
        .arg(isValidated())
        .arg(claim ? QString::number(claim->id) : QStringLiteral("null"))
        .arg(m_creation->isShowAlertDialog())
        .arg(claims::toString(m_creation->claimDialogType()));
}

FeedbackDetailPageStateLocal::FeedbackDetailPageStateLocal(FeedbackState& feedback, qint64 id, QObject* parent)
    : NetworkState(parent), m_feedback(feedback), m_id(id) {}

// The feedback store is shared and may hold a different claim: with id 7 here and claim 9 held
// there, the result is null rather than the wrong feedback.
ClaimPtr FeedbackDetailPageStateLocal::claim() const {
    const ClaimPtr held = m_feedback.currentClaim();
    return held && held->id == m_id ? held : ClaimPtr();
}

QCoro::Task<void> FeedbackDetailPageStateLocal::initialize(ClaimPtr claim) {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // A claim handed over is published to the shared store without loading. Its id is not compared
    // here, but claim() would still hide one that differs from this page's id.
    if (claim) {
        m_feedback.setCurrentClaim(std::move(claim));
    } else {
        QPointer<FeedbackState> feedback(&m_feedback);
        auto loading = m_feedback.loadClaimById(m_id);
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    setLoading(false);
}

QString FeedbackDetailPageStateLocal::toString() const {
    const ClaimPtr held = claim();
    return QStringLiteral("isClaimLoaded: %1\nclaim: %2").arg(isClaimLoaded()).arg(held ? QString::number(held->id) : QStringLiteral("null"));
}

} // namespace zanth::claims
