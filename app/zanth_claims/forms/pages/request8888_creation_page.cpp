#include "request8888_creation_page.h"

#include "zanth_claims/forms/stores/request8888_claim_creation_local_state.h"
#include "zanth_claims/pages/claim_photos_node.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

Request8888CreationPage::Request8888CreationPage(ClaimsPagesContext context, ClaimType type, ClaimPtr claim,
                                                 QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_claim(std::move(claim)) {
    setObjectName(QStringLiteral("Request8888CreationPage"));
    Request8888ClaimCreationLocalState::Collaborators c;
    c.creation.repository = m_context.repository;
    c.creation.storage = m_context.storage;
    ClaimsState* claims = m_context.state;
    c.creation.claims = [claims] { return claims; };
    c.creation.picker = m_context.picker;
    c.unitGuid = m_context.unitGuid;
    c.goNamed = m_context.goNamed;
    m_store = new Request8888ClaimCreationLocalState(type, std::move(c), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    buildFrame();

    Request8888ClaimCreationLocalState* store = m_store;
    bind(this, store->bindableIsFormValidated(), [this](bool) {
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
    ClaimCreationLocalState* creation = &store->claimCreationLocalState();
    bind(this, creation->bindableIsShowAlertDialog(), [this](bool) {
        if (!m_closing)
            maybeShowDialog();
    });
    if (claims) {
        connect(claims, &ClaimsState::isInitializedChanged, this, [this] { startWhenClaimsReady(); });
        spawn(this, [claims] { return ClaimsStateManagementMixin::ensureClaimsStateInitialized(*claims); },
              "Request8888CreationPage::ensureClaimsStateInitialized");
    }
    startWhenClaimsReady();
}

Request8888CreationPage::~Request8888CreationPage() {
    // The store's disposal lowers what the page follows: the page no longer answers.
    m_closing = true;
    Request8888ClaimCreationLocalState* store = m_store;
    store->setParent(nullptr);
    spawn(store, [store]() -> QCoro::Task<void> {
        auto ending = store->dispose();
        co_await std::move(ending);
        store->deleteLater();
    }, "Request8888ClaimCreationLocalState::dispose");
}

void Request8888CreationPage::startWhenClaimsReady() {
    if (!m_context.state || !m_context.state->isInitialized() || m_store->stateInitStarted())
        return;
    m_store->setStateInitStarted(true);
    QPointer<Request8888CreationPage> self(this);
    // After the frame: the page stands before the draft's question.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), [self] { return self->m_store->initialize(self->m_claim); },
                  "Request8888ClaimCreationLocalState::initialize");
    });
}

void Request8888CreationPage::buildFrame() {
    KitContext& kit = *m_context.kit;
    const bool ready = m_store->isInitialized();
    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Создать заявку");
    frame.buttonTitle = QStringLiteral("Создать заявку");
    frame.headline = m_store->claimType() ? m_store->claimType()->description : QString();
    frame.padding = QMargins(24, 0, 24, 28);
    frame.headlinePadding = QMargins(0, 28, 0, 20);
    m_category = nullptr;
    frame.children << (ready ? content() : claimCreationSkeleton(kit, QMargins(0, 28, 0, 0)));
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

QWidget* Request8888CreationPage::content() {
    KitContext& kit = *m_context.kit;
    Request8888ClaimCreationLocalState* store = m_store;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("Request8888CreationPage__content"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (store->type() == ClaimType::brightdesk8888) {
        ClaimCreationPageDropdown::Settings cause;
        cause.hint = QStringLiteral("Причина обращения");
        cause.options = {store->claimCause().option()};
        cause.value = store->claimCause().option();
        cause.isExpanded = true;
        cause.isDisabled = true;
        auto* row = new ClaimCreationPageDropdown(kit, std::move(cause), box);
        row->setObjectName(QStringLiteral("Request8888CreationPage__cause"));
        column->addWidget(row);
    }
    ClaimCreationPageDropdown::Settings category;
    category.hint = QStringLiteral("Категория обращения");
    const QList<ClaimModelDropdownOption> categories = store->categories();
    for (const ClaimModelDropdownOption& option : categories)
        category.options << option.option();
    if (const auto chosen = store->categoryOption())
        category.value = chosen->option();
    category.isExpanded = true;
    QPointer<Request8888CreationPage> self(this);
    category.onChanged = [self, categories](const ZanthDropdownOption& picked) {
        if (!self)
            return;
        for (const ClaimModelDropdownOption& option : categories) {
            if (option.model.code == picked.key.value_or(QString())) {
                self->m_store->setCategoryOption(option);
                if (self->m_category)
                    self->m_category->dropdown()->setValue(option.option());
                return;
            }
        }
    };
    m_category = new ClaimCreationPageDropdown(kit, std::move(category), box);
    m_category->setObjectName(QStringLiteral("Request8888CreationPage__category"));
    column->addWidget(m_category);

    ZanthTextField_long::Settings field;
    field.hint = QStringLiteral("Опишите проблему");
    field.minLines = 5;
    field.maxLines = 5;
    field.maxLength = 2000;
    field.showLengthLine = true;
    auto* description = new ZanthTextField_long(kit, store->descriptionState(), field, box);
    description->setObjectName(QStringLiteral("Request8888CreationPage__description"));
    description->setAccessibleName(QStringLiteral("Опишите проблему"));
    column->addWidget(description);

    auto* photos = claimPhotosNode(m_context, store->attachState());
    photos->setObjectName(QStringLiteral("Request8888CreationPage__photos"));
    column->addWidget(photos);
    return box;
}

void Request8888CreationPage::followValidity() {
    if (!m_wrapper)
        return;
    QPointer<Request8888CreationPage> self(this);
    m_wrapper->setOnSubmit(m_store->isInitialized() && m_store->isFormValidated()
                               ? std::function<void()>([self] {
                                     if (self)
                                         spawn(self.data(), self->send(), "Request8888CreationPage::send");
                                 })
                               : std::function<void()>());
}

void Request8888CreationPage::maybeShowDialog() {
    ClaimCreationLocalState& creation = m_store->claimCreationLocalState();
    if (!creation.isShowAlertDialog() || creation.claimDialogType() == ClaimsAlertDialogType::none)
        return;
    creation.setShowAlertDialog(false);
    QPointer<Request8888CreationPage> self(this);
    // After the frame: each dialog once, over the page as it stands.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showDialog(), "Request8888CreationPage::showDialog");
    });
}

QCoro::Task<void> Request8888CreationPage::showDialog() {
    QPointer<Request8888CreationPage> self(this);
    const ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    Request8888ClaimCreationLocalState* store = m_store;
    auto deleting = [self, store] {
        if (self)
            spawn(self.data(), [store] { return store->deleteClaim(); }, "Request8888ClaimCreationLocalState::deleteClaim");
    };
    switch (store->claimCreationLocalState().claimDialogType()) {
    case ClaimsAlertDialogType::draft: {
        auto showing = ClaimsDialogs::claimDraftAlert(dialogs, deleting);
        co_await std::move(showing);
        break;
    }
    case ClaimsAlertDialogType::containsViruses: {
        auto showing = ClaimsDialogs::infectedFileAlert(dialogs, deleting);
        co_await std::move(showing);
        break;
    }
    case ClaimsAlertDialogType::errorFile: {
        QStringList names;
        if (const QString picked = store->attachState().fileErrorNames(); !picked.isEmpty())
            names << picked;
        if (const QString stored = store->attachState().storageFilesState().fileErrorNames(); !stored.isEmpty())
            names << stored;
        auto showing = ClaimsDialogs::failedToLoadAlert(dialogs, names.join(QString()), deleting);
        co_await std::move(showing);
        break;
    }
    case ClaimsAlertDialogType::virusFile: {
        auto showing = ClaimsDialogs::virusFileAlert(dialogs);
        co_await std::move(showing);
        break;
    }
    case ClaimsAlertDialogType::none:
        break;
    }
}

QCoro::Task<void> Request8888CreationPage::send() {
    if (m_sending)
        co_return;
    m_sending = true;
    QPointer<Request8888CreationPage> self(this);
    Request8888ClaimCreationLocalState* store = m_store;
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
    m_sending = false;
}

} // namespace zanth::claims
