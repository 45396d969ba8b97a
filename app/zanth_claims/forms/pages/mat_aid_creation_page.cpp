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

MatAidCreationLocalState* newMatAidStore(const ClaimsPagesContext& context) {
    MatAidCreationLocalState::Collaborators c;
    c.creation.repository = context.repository;
    c.creation.storage = context.storage;
    ClaimsState* claims = context.state;
    c.creation.claims = [claims] { return claims; };
    c.creation.picker = context.picker;
    c.goNamed = context.goNamed;
    return new MatAidCreationLocalState(std::move(c));
}

} // namespace

MatAidCreationPage::MatAidCreationPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent)
    : ClaimFormPage(context, newMatAidStore(context), std::move(claim), parent),
      m_store(static_cast<MatAidCreationLocalState*>(formStore())) {
    setObjectName(QStringLiteral("MatAidCreationPage"));
    startForm();
    bind(this, m_store->bindableOption(), [this](const std::optional<MatAidDropdownOption>&) {
        if (!closing() && m_store->isInitialized())
            buildFrame();
    });
}

QWidget* MatAidCreationPage::content() {
    KitContext& kit = *m_context.kit;
    MatAidCreationLocalState* store = m_store;
    m_reason = nullptr;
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
    note.accent = qcolor(kit.theme().pick(kClaimsStyle.noticeOrange));
    note.background = QColor::fromRgba(app_colors::orangeColorDull);
    auto* alert = new ZanthAlert(kit, note, box);
    alert->setObjectName(QStringLiteral("MatAidCreationPage__notice"));
    alert->setAccessibleName(note.text);
    column->addWidget(alert);
    return box;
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

} // namespace zanth::claims
