/*
 * Shows one claim as a page whose whole frame is thrown away and built again on each change, so no
 * widget is updated in place. The loading flag, the open claim in the claims store and the theme
 * all ask for a rebuild, and requests made in one turn of the event loop share a single build. The
 * build reads the stores and chooses between skeletons, an empty result and the claim's blocks
 * with its action buttons. Taps on those buttons go through a dialog, a navigation callback or a
 * deletion, and their results come back as store changes that trigger the next build.
 */
#include "claim_detail_page.h"

#include "claim_detail_page_state_local.h"
#include "claim_detail_sections.h"
#include "zanth_claims/comments/stores/claim_comment_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

QString claimDetailTitle(std::int64_t id) { return QStringLiteral("Заявка №") + QString::number(id); }

// The object's dynamic type decides, not its claimType field. content() relies on this for its
// static casts, so a new section needs its own dynamic_cast here first.
ClaimDetailSection claimDetailSectionOf(const Claim& claim) {
    if (dynamic_cast<const MatAidClaim*>(&claim))
        return ClaimDetailSection::matAid;
    if (dynamic_cast<const Request8888Claim*>(&claim))
        return ClaimDetailSection::request8888;
    if (dynamic_cast<const WorkAndSalaryClaim*>(&claim))
        return ClaimDetailSection::workAndSalary;
    // Everything else lands here, trips and paying cards included; supplyRows() tells those kinds
    // apart later.
    return ClaimDetailSection::supply;
}

// Decides only the labels. actions() maps them to handlers by status, so a new pair of labels
// needs a matching handler there.
ClaimDetailActions claimDetailActions(const Claim& claim) {
    const ClaimDetailSection section = claimDetailSectionOf(claim);
    // Tested before the status, so even a draft of this section gets no buttons.
    if (section == ClaimDetailSection::workAndSalary)
        return {};
    // A completed material aid claim skips this branch, matches no later one and ends with no
    // buttons. For the others the return to work is offered only while wasReturnInWork is 0; with
    // 1 the second label is a null string and just the confirmation remains.
    if (claim.status == ClaimStatus::completed && section != ClaimDetailSection::matAid)
        return {QStringLiteral("Подтвердить исполнение заявки"),
                claim.wasReturnInWork == 0 ? QStringLiteral("Вернуть в работу") : QString()};
    if (claim.status == ClaimStatus::draft || claim.status == ClaimStatus::containsViruses)
        return {QStringLiteral("Изменить данные"), QStringLiteral("Удалить заявку")};
    return {};
}

// The passed claim only seeds the comments store. What the page shows comes from m_store->claim(),
// so a stale object handed in here does not reach the blocks. Both stores and the layout are
// children of the page and must exist before the first build reads them.
ClaimDetailPage::ClaimDetailPage(ClaimsPagesContext context, std::int64_t id, ClaimPtr claim, QString type,
                                 QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ClaimDetailPage"));
    // Read from m_context, because the context parameter has already been moved from in the
    // initializer list.
    ClaimsState& state = *m_context.state;
    m_store = new ClaimDetailPageStateLocal(state, m_context.repository, id, std::move(type), this);
    m_comments = new ClaimCommentsLocalState(state, id, this);
    m_comments->initialize(claim);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The handlers ignore the new value: rebuildNow() reads the stores again, which is what lets
    // several notifications collapse into one build.
    bind(this, m_store->bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    // The thread follows the same claim: the build after the frame sees both.
    bind(this, state.bindableCurrentClaim(), [this](const ClaimPtr&) { scheduleRebuild(); });
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    // The frame of the load stands at once; the claim replaces it once loaded.
    spawn(this, [store = m_store] { return store->initialize(); }, "ClaimDetailPageStateLocal.initialize");
    // Built directly and not through the queue, so that frame() is already set when the
    // constructor returns.
    rebuildNow();
}

ClaimDetailPage::~ClaimDetailPage() = default;

// The zero timer fires on a later turn of the event loop, after the current handler has finished
// its changes. Having the page as its context object drops the call if the page is destroyed
// first.
void ClaimDetailPage::scheduleRebuild() {
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] { rebuildNow(); });
}

void ClaimDetailPage::rebuildNow() {
    // Cleared before the build, so that a change arriving while the widgets are made can queue
    // another one.
    m_rebuildQueued = false;
    KitContext& kit = *m_context.kit;
    BottomSheetPageWrapper::Settings frame;
    frame.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
    frame.contentPadding = QMargins(24, 24, 24, 24);
    const ClaimPtr claim = m_store->claim();
    // Loading is tested before the claim. A claim already held by the claims store therefore stays
    // hidden behind the skeletons until its fresh load ends, and the same skeletons appear while
    // confirmClose() is running.
    if (m_store->isLoading()) {
        frame.title = QStringLiteral("Загрузка...");
        frame.children << new AbstractItemSkeletons(kit, 3);
    } else if (!claim) {
        frame.title = QString();
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
        empty.title = QStringLiteral("Не удалось загрузить данные заявки");
        auto* view = new ZanthEmptyResult(kit, empty);
        view->setObjectName(QStringLiteral("ClaimDetailEmpty"));
        view->setAccessibleName(QStringLiteral("Не удалось загрузить данные заявки"));
        frame.children << view;
    } else {
        frame.title = claimDetailTitle(claim->id);
        frame.children = content(claim);
        // Room under the last block, so that it scrolls clear of the window's lower edge.
        auto* room = new QWidget;
        room->setFixedHeight(80);
        frame.children << room;
        // A null result means there is nothing to offer, as for a closed claim.
        frame.bottomAction = actions(claim);
    }
    // True only while remove() waits for the server; the other waits show through the store's
    // loading flag.
    frame.loading = m_busy;
    auto* built = new BottomSheetPageWrapper(kit, std::move(frame), this);
    built->setObjectName(QStringLiteral("ClaimDetailFrame"));
    if (m_frame) {
        m_layout->replaceWidget(m_frame, built);
        // replaceWidget() only swaps the layout's entry, so the old frame would stay visible on
        // top of or under the new one until its deferred deletion.
        m_frame->hide();
        // Deletion is deferred because the build can run inside a tap on a button of this very
        // frame, as when remove() calls rebuildNow(). Deleting at once would destroy the button
        // while its handler is still on the stack.
        m_frame->deleteLater();
    } else {
        m_layout->addWidget(built);
    }
    m_frame = built;
}

QList<QWidget*> ClaimDetailPage::content(const ClaimPtr& claim) {
    ClaimDetailBlocks blocks;
    // Points at the page's member and not at a local copy: taps inside the blocks read the context
    // through this pointer long after content() has returned.
    blocks.context = &m_context;
    blocks.type = m_store->type();
    // The static casts below hold because claimDetailSectionOf() found each section by a
    // dynamic_cast to the same type.
    switch (claimDetailSectionOf(*claim)) {
    case ClaimDetailSection::matAid:
        return matAidSection(blocks, static_cast<const MatAidClaim&>(*claim));
    case ClaimDetailSection::request8888:
        return request8888Section(blocks, static_cast<const Request8888Claim&>(*claim), *m_comments);
    case ClaimDetailSection::workAndSalary:
        return workAndSalarySection(blocks, static_cast<const WorkAndSalaryClaim&>(*claim));
    case ClaimDetailSection::supply:
        break;
    }
    return supplySection(blocks, *claim);
}

// Builds the bottom bar, or returns null when there is no main action. A secondary label without a
// main one would not be shown.
QWidget* ClaimDetailPage::actions(const ClaimPtr& claim) {
    const ClaimDetailActions offered = claimDetailActions(*claim);
    if (offered.main.isEmpty())
        return nullptr;
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ClaimDetailActions"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);
    // Fixed at build time and captured by both taps, so a button does what its label said even if
    // the store has changed since. claimDetailActions() gives labels to completed, draft and virus
    // statuses only, hence one flag is enough: completed leads to confirmExecution() and
    // returnToWork(), the rest to edit() and remove().
    const bool completed = claim->status == ClaimStatus::completed;
    ZanthActionButton::Settings main;
    main.text = offered.main;
    main.semanticLabel = offered.main;
    main.height = 48;
    main.onTap = [this, claim, completed] {
        if (completed)
            confirmExecution(claim);
        else
            edit(claim);
    };
    auto* mainButton = new ZanthActionButton(kit, main);
    mainButton->setObjectName(QStringLiteral("ClaimDetailMainAction"));
    layout->addWidget(mainButton);
    if (!offered.secondary.isEmpty()) {
        FlatTextButton::Settings text;
        text.text = offered.secondary;
        // The colour is resolved for the current theme only; a theme change rebuilds the page and
        // picks it again.
        text.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().pick(kClaimsStyle.detailLink))).withWeight(500);
        text.padding = QMargins(8, 8, 8, 8);
        text.onTap = [this, claim, completed] {
            if (completed)
                returnToWork(claim);
            else
                remove(claim);
        };
        auto* secondary = new FlatTextButton(text);
        secondary->setObjectName(QStringLiteral("ClaimDetailSecondaryAction"));
        secondary->setAccessibleName(offered.secondary);
        secondary->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(secondary, 0, Qt::AlignHCenter);
    }
    return box;
}

// The claim goes to the dialog alone. Once the user confirms, the store closes its own claim() and
// checks the status again, so a claim that changed behind the dialog is judged by its current
// state.
void ClaimDetailPage::confirmExecution(const ClaimPtr& claim) {
    QPointer<ClaimDetailPage> self(this);
    ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    spawn(this, ClaimsDialogs::showConfirmExecution(dialogs, claim, [self] {
              if (!self)
                  return;
              // The store is a child of the page, so this raw pointer is valid exactly as long as
              // self is. Hence self is tested before each use of the store after a wait.
              ClaimDetailPageStateLocal* store = self->m_store;
              spawn(self.data(), [self, store]() -> QCoro::Task<void> {
                  auto closing = store->confirmClose();
                  co_await std::move(closing);
                  // A refused close says why in the standard dialog; the claim keeps its actions.
                  if (self && !store->error().isEmpty() && self->m_context.showError) {
                      auto showing = self->m_context.showError(store->error(), store->requestId());
                      co_await std::move(showing);
                      // The page may be closed while the error is being shown, and the store goes
                      // with it.
                      if (self)
                          store->clearError();
                  }
              }, "ClaimDetailPageStateLocal.confirmClose");
          }),
          "ClaimsDialogs::showConfirmExecution");
}

void ClaimDetailPage::returnToWork(const ClaimPtr& claim) {
    QPointer<ClaimDetailPage> self(this);
    ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    // Worked out before the dialog opens; the callback needs it to tell a service desk claim from
    // the rest.
    const bool serviceDesk = claimDetailSectionOf(*claim) == ClaimDetailSection::request8888;
    spawn(this, ClaimsDialogs::showReturnToWork(dialogs, claim, [self, claim, serviceDesk] {
              if (self && self->m_context.openReturnToWork)
                  self->m_context.openReturnToWork(claim, serviceDesk);
          }),
          "ClaimsDialogs::showReturnToWork");
}

// Each route takes different arguments: the service desk gets type and claim, material aid the
// claim alone, supply the type alone. An unset callback makes the tap do nothing.
void ClaimDetailPage::edit(const ClaimPtr& claim) {
    switch (claimDetailSectionOf(*claim)) {
    case ClaimDetailSection::request8888:
        if (m_context.goToRequest8888CreationPage)
            m_context.goToRequest8888CreationPage(claim->claimType, claim);
        return;
    case ClaimDetailSection::matAid:
        if (m_context.goToMatAidCreationPage)
            m_context.goToMatAidCreationPage(claim);
        return;
    case ClaimDetailSection::supply:
        if (m_context.goToSupplyClaimCreationPage)
            m_context.goToSupplyClaimCreationPage(claim->claimType);
        return;
    // claimDetailActions() offers this section no button; the case keeps the switch complete.
    case ClaimDetailSection::workAndSalary:
        return;
    }
}

void ClaimDetailPage::remove(const ClaimPtr& claim) {
    // A second tap while the first deletion is waiting must not send another one.
    if (m_busy)
        return;
    // The lists a deleted draft returns to; material aid has two routes to its list. The
    // material aid information ("material_aid_page") shares their path but lists no claims.
    QStringList list{QStringLiteral("claim_supply_page")};
    if (claimDetailSectionOf(*claim) == ClaimDetailSection::request8888)
        list = {QStringLiteral("request_8888")};
    else if (claimDetailSectionOf(*claim) == ClaimDetailSection::matAid)
        list = {QStringLiteral("material_aid"), QStringLiteral("claim_material_aid_page")};
    // Set before the rebuild, because the frame copies the flag when it is built.
    m_busy = true;
    rebuildNow();
    QPointer<ClaimDetailPage> self(this);
    // The store pointer, the id and the routes are taken as values, so the coroutine can start the
    // deletion without going through the page.
    ClaimsState* state = m_context.state;
    const std::int64_t id = claim->id;
    // The page leaves only once the claim is gone: a failure stays here, in its dialog.
    spawn(this, [self, state, id, list]() -> QCoro::Task<void> {
        auto deleting = state->deleteClaim(id);
        const bool deleted = co_await std::move(deleting);
        // With the page gone there is nobody to navigate or to show a dialog, so the outcome stays
        // in the claims store as it is.
        if (!self)
            co_return;
        // Reset on success as well as on failure: the page may stay if no popUntilAnyRoute
        // callback is set, and it must not remain busy.
        self->m_busy = false;
        self->rebuildNow();
        if (deleted) {
            if (self->m_context.popUntilAnyRoute)
                self->m_context.popUntilAnyRoute(list);
            co_return;
        }
        // Taken from the store at once, so that the list beneath does not show it a second time.
        const QString error = state->error();
        // Copied before clearError(), since the dialog below still needs both strings.
        const QString requestId = state->requestId();
        state->clearError();
        if (!error.isEmpty() && self->m_context.showError) {
            auto showing = self->m_context.showError(error, requestId);
            co_await std::move(showing);
        }
    }, "ClaimDetailPage::delete");
}

} // namespace zanth::claims
