/*
 * Shows the form of a request claim on top of a store made for the given claim type. The base
 * class receives that store and drives the form, while this class supplies the headline, the
 * fields and the dialogs. content() builds its widgets from the store and edits go back into it,
 * so the fields can be rebuilt without losing what was entered. showDialog() picks an alert by the
 * dialog type the store holds, and most alerts can lead to deleting the claim.
 */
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

namespace {

// A free function, because the base class needs the store before any member of the page exists.
// The collaborators are taken as the context gives them, and the claims getter captures only the
// state pointer.
Request8888ClaimCreationLocalState* newRequest8888Store(const ClaimsPagesContext& context, ClaimType type) {
    Request8888ClaimCreationLocalState::Collaborators c;
    c.creation.repository = context.repository;
    c.creation.storage = context.storage;
    ClaimsState* claims = context.state;
    c.creation.claims = [claims] { return claims; };
    c.creation.picker = context.picker;
    c.unitGuid = context.unitGuid;
    c.goNamed = context.goNamed;
    return new Request8888ClaimCreationLocalState(type, std::move(c));
}

} // namespace

// The context is passed to the base as a copy and not moved, since the neighbouring argument reads
// it too and the order of evaluation is not fixed. The static_cast holds because the base was
// given the store made by newRequest8888Store().
Request8888CreationPage::Request8888CreationPage(ClaimsPagesContext context, ClaimType type, ClaimPtr claim,
                                                 QWidget* parent)
    : ClaimFormPage(context, newRequest8888Store(context, type), std::move(claim), parent),
      m_store(static_cast<Request8888ClaimCreationLocalState*>(formStore())) {
    setObjectName(QStringLiteral("Request8888CreationPage"));
    // Called last, when m_store is set, because headline() and content() read it. During the base
    // constructor virtual calls would not reach this class.
    startForm();
}

QString Request8888CreationPage::headline() const {
    return m_store->claimType() ? m_store->claimType()->description : QString();
}

QWidget* Request8888CreationPage::content() {
    KitContext& kit = *m_context.kit;
    Request8888ClaimCreationLocalState* store = m_store;
    // The previous dropdown belongs to earlier content, so the pointer is cleared until the new
    // one is made.
    m_category = nullptr;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("Request8888CreationPage__content"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Only this type shows its cause. The single option is preselected and disabled, so the row
    // informs and asks nothing.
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
    // The handler below captures this copy, so a pick is matched against the options that were
    // offered even if the store's list changes later.
    const QList<ClaimModelDropdownOption> categories = store->categories();
    for (const ClaimModelDropdownOption& option : categories)
        category.options << option.option();
    // Shows the category already in the store, for instance after the content is rebuilt.
    if (const auto chosen = store->categoryOption())
        category.value = chosen->option();
    category.isExpanded = true;
    QPointer<Request8888CreationPage> self(this);
    // Turns the picked option back into its model by comparing codes, so option() must put the
    // model's code into the key. A missing key counts as an empty code, and a code that matches
    // nothing leaves the store unchanged.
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
    // Equal minimum and maximum keep the field five lines high however long the text is.
    field.minLines = 5;
    field.maxLines = 5;
    field.maxLength = kClaimLongTextLimit;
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

// Shows at most one alert and waits for it to close; the type none shows nothing.
QCoro::Task<void> Request8888CreationPage::showDialog() {
    QPointer<Request8888CreationPage> self(this);
    const ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    Request8888ClaimCreationLocalState* store = m_store;
    // The raw store pointer is used only after self proves the page alive, as the alert may still
    // be open when the page goes.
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
        // Failed names come from two places, the files just picked and those in storage; an empty
        // one is left out.
        QStringList names;
        if (const QString picked = store->attachState().fileErrorNames(); !picked.isEmpty())
            names << picked;
        if (const QString stored = store->attachState().storageFilesState().fileErrorNames(); !stored.isEmpty())
            names << stored;
        auto showing = ClaimsDialogs::failedToLoadAlert(dialogs, names.join(QString()), deleting);
        co_await std::move(showing);
        break;
    }
    // This alert gets no deleting handler, so the claim is not deleted from it.
    case ClaimsAlertDialogType::virusFile: {
        auto showing = ClaimsDialogs::virusFileAlert(dialogs);
        co_await std::move(showing);
        break;
    }
    case ClaimsAlertDialogType::none:
        break;
    }
}

} // namespace zanth::claims
