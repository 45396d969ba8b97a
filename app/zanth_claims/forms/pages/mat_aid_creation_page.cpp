#include "mat_aid_creation_page.h"

#include "zanth_claims/forms/stores/mat_aid_creation_local_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_terms.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

constexpr char32_t kWarningGlyph = 59754;
constexpr char32_t kAddPhotoGlyph = 0xE8B6;

} // namespace

MatAidCreationPage::MatAidCreationPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_claim(std::move(claim)) {
    setObjectName(QStringLiteral("MatAidCreationPage"));
    MatAidCreationLocalState::Collaborators c;
    c.creation.repository = m_context.repository;
    c.creation.storage = m_context.storage;
    ClaimsState* claims = m_context.state;
    c.creation.claims = [claims] { return claims; };
    c.creation.picker = m_context.picker;
    c.goNamed = m_context.goNamed;
    m_store = new MatAidCreationLocalState(std::move(c), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    buildFrame();

    MatAidCreationLocalState* store = m_store;
    bind(this, store->bindableIsValidated(), [this](bool) {
        if (!m_closing)
            followValidity();
    });
    bind(this, store->bindableIsLoading(), [this, store](bool loading) {
        if (!m_closing && store->isInitialized())
            m_wrapper->setLoading(loading);
    });
    bind(this, store->bindableIsInitialized(), [this](bool) {
        if (!m_closing)
            buildFrame();
    });
    bind(this, store->bindableOption(), [this](const std::optional<MatAidDropdownOption>&) {
        if (!m_closing && m_store->isInitialized())
            buildFrame();
    });
    bind(this, store->claimCreationLocalState().bindableIsShowAlertDialog(), [this](bool) {
        if (!m_closing)
            maybeShowDialog();
    });
    if (claims) {
        connect(claims, &ClaimsState::isInitializedChanged, this, [this] { startWhenClaimsReady(); });
        spawn(this, [claims] { return ClaimsStateManagementMixin::ensureClaimsStateInitialized(*claims); },
              "MatAidCreationPage::ensureClaimsStateInitialized");
    }
    startWhenClaimsReady();
}

MatAidCreationPage::~MatAidCreationPage() {
    // The store's disposal lowers what the page follows: the page no longer answers.
    m_closing = true;
    MatAidCreationLocalState* store = m_store;
    store->setParent(nullptr);
    spawn(store, [store]() -> QCoro::Task<void> {
        auto ending = store->dispose();
        co_await std::move(ending);
        store->deleteLater();
    }, "MatAidCreationLocalState::dispose");
}

void MatAidCreationPage::startWhenClaimsReady() {
    if (!m_context.state || !m_context.state->isInitialized() || m_store->stateInitStarted())
        return;
    m_store->setStateInitStarted(true);
    QPointer<MatAidCreationPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), [self] { return self->m_store->initialize(self->m_claim); },
                  "MatAidCreationLocalState::initialize");
    });
}

void MatAidCreationPage::buildFrame() {
    KitContext& kit = *m_context.kit;
    const bool ready = m_store->isInitialized();
    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Создать заявку");
    frame.buttonTitle = QStringLiteral("Создать заявку");
    frame.headline = QStringLiteral("Материальная помощь");
    frame.padding = QMargins(24, 0, 24, 28);
    frame.headlinePadding = QMargins(0, 28, 0, 20);
    m_reason = nullptr;
    frame.children << (ready ? content() : claimCreationSkeleton(kit, QMargins()));
    frame.isLoading = ready && m_store->isLoading();
    auto* next = new ClaimCreationPageWrapper(kit, std::move(frame), this);
    if (m_wrapper) {
        m_layout->replaceWidget(m_wrapper, next);
        m_wrapper->hide();
        m_wrapper->deleteLater();
    } else {
        m_layout->addWidget(next);
    }
    m_wrapper = next;
    followValidity();
}

QWidget* MatAidCreationPage::content() {
    KitContext& kit = *m_context.kit;
    MatAidCreationLocalState* store = m_store;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    ClaimCreationPageDropdown::Settings reason;
    reason.hint = QStringLiteral("Основание для получения пособия");
    const QList<MatAidDropdownOption> options = MatAidDropdownOption::all();
    for (const MatAidDropdownOption& option : options)
        reason.options << ZanthDropdownOption{matAidTypeCode(option.matAidType), option.title};
    const std::optional<MatAidDropdownOption> chosen = store->option();
    if (chosen)
        reason.value = ZanthDropdownOption{matAidTypeCode(chosen->matAidType), chosen->title};
    reason.isExpanded = true;
    QPointer<MatAidCreationPage> self(this);
    reason.onChanged = [self, options](const ZanthDropdownOption& picked) {
        if (!self)
            return;
        for (const MatAidDropdownOption& option : options)
            if (matAidTypeCode(option.matAidType) == picked.key.value_or(QString()))
                spawn(self.data(), self->choose(option), "MatAidCreationPage::choose");
    };
    m_reason = new ClaimCreationPageDropdown(kit, std::move(reason), box);
    m_reason->setObjectName(QStringLiteral("MatAidCreationPage__dropdown"));
    column->addWidget(m_reason);
    if (!chosen)
        return box;

    auto* documents = new QWidget(box);
    documents->setObjectName(QStringLiteral("MatAidCreationPage__attachFiles"));
    auto* files = new QVBoxLayout(documents);
    files->setContentsMargins(0, 8, 0, 0);
    files->setSpacing(12);
    files->addWidget(ZanthTypography::sectionTitle(kit, QStringLiteral("Прикрепите документы ")));
    files->addWidget(new ZanthTerms(kit, matAidRequiredSteps(chosen->matAidType), documents));
    AttachFilesNode::Hooks hooks;
    hooks.kit = &kit;
    hooks.modals = m_context.modals;
    hooks.pickPhotos = m_context.pickPhotos;
    hooks.openFiles = m_context.openFiles;
    hooks.storageBase = m_context.storageBase ? m_context.storageBase() : QString();
    AttachFilesNode::Options attach;
    attach.inlineAddButton = true;
    attach.inlineAddButtonTitle = QStringLiteral("Загрузить файлы");
    attach.inlineAddButtonIcon = kAddPhotoGlyph;
    attach.showButtonCamera = true;
    attach.uploadTypes = {UploadTypes::photo};
    auto* node = AttachFilesNode::withMaxFilesCountAndSizeDescription(store->attachState(), hooks, attach);
    node->setObjectName(QStringLiteral("MatAidCreationPage__photos"));
    files->addWidget(node);
    column->addWidget(documents);

    ZanthAlert::Settings note;
    note.text = matAidNotice(chosen->matAidType);
    note.icon = kWarningGlyph;
    note.accent = qcolor(kClaimsStyle.commentOrange);
    note.background = QColor::fromRgba(app_colors::orangeColorDull);
    auto* alert = new ZanthAlert(kit, note, box);
    alert->setObjectName(QStringLiteral("MatAidCreationPage__notice"));
    alert->setAccessibleName(note.text);
    column->addWidget(alert);
    return box;
}

void MatAidCreationPage::followValidity() {
    if (!m_wrapper)
        return;
    QPointer<MatAidCreationPage> self(this);
    m_wrapper->setOnSubmit(m_store->isInitialized() && m_store->isValidated()
                               ? std::function<void()>([self] {
                                     if (self)
                                         spawn(self.data(), self->send(), "MatAidCreationPage::send");
                                 })
                               : std::function<void()>());
}

QCoro::Task<void> MatAidCreationPage::choose(MatAidDropdownOption option) {
    QPointer<MatAidCreationPage> self(this);
    MatAidCreationLocalState* store = m_store;
    store->setCurrentOption(option);
    if (option.matAidType != MatAidType::childBirth || store->birthConfirmed())
        co_return;
    const ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    auto asking = ClaimsDialogs::showMAidsBirthConfirm(dialogs);
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return;
    store->setBirthConfirmed(confirmed);
    if (confirmed)
        co_return;
    store->setCurrentOption(std::nullopt);
    const std::function<void(QString)> popUntilRoute = m_context.popUntilRoute;
    auto refusing = ClaimsDialogs::showMAidsBirthConfirmFailed(dialogs);
    co_await std::move(refusing);
    if (popUntilRoute)
        popUntilRoute(QStringLiteral("material_aid"));
}

void MatAidCreationPage::maybeShowDialog() {
    ClaimCreationLocalState& creation = m_store->claimCreationLocalState();
    if (!creation.isShowAlertDialog() || creation.claimDialogType() == ClaimsAlertDialogType::none)
        return;
    creation.setShowAlertDialog(false);
    QPointer<MatAidCreationPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showDialog(), "MatAidCreationPage::showDialog");
    });
}

QCoro::Task<void> MatAidCreationPage::showDialog() {
    QPointer<MatAidCreationPage> self(this);
    const ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    MatAidCreationLocalState* store = m_store;
    auto deleting = [self, store] {
        if (self)
            spawn(self.data(), [store] { return store->deleteClaim(); }, "MatAidCreationLocalState::deleteClaim");
    };
    const ClaimsAlertDialogType first = store->claimCreationLocalState().claimDialogType();
    if (first == ClaimsAlertDialogType::draft) {
        auto showing = ClaimsDialogs::claimDraftAlert(dialogs, deleting);
        co_await std::move(showing);
    } else if (first == ClaimsAlertDialogType::containsViruses) {
        auto showing = ClaimsDialogs::infectedFileAlert(dialogs, deleting);
        co_await std::move(showing);
    }
    if (!self)
        co_return;
    const ClaimsAlertDialogType now = store->claimCreationLocalState().claimDialogType();
    if (now == ClaimsAlertDialogType::errorFile) {
        auto showing = ClaimsDialogs::failedToLoadFilesAlert(dialogs);
        co_await std::move(showing);
    } else if (now == ClaimsAlertDialogType::virusFile) {
        auto showing = ClaimsDialogs::virusFileAlert(dialogs);
        co_await std::move(showing);
    }
}

QCoro::Task<void> MatAidCreationPage::send() {
    QPointer<MatAidCreationPage> self(this);
    MatAidCreationLocalState* store = m_store;
    // A second press while the first sends is ignored by the store.
    if (store->isLoading())
        co_return;
    auto submitting = store->submit();
    co_await std::move(submitting);
    if (!self)
        co_return;
    ClaimCreationLocalState& creation = store->claimCreationLocalState();
    const ClaimPtr claim = creation.payloadClaim();
    const QString error = creation.error();
    const ClaimSubmitHandlerMixin handler({{m_context.kit, m_context.modals, m_context.state}, m_context.state,
                                           m_context.popUntilRoute});
    auto handling = handler.handleClaimCreationSubmit(claim, error);
    co_await std::move(handling);
    if (!self)
        co_return;
    creation.clearState();
    store->clearState();
}

} // namespace zanth::claims
