/*
 * Shows the assistants held by an AssistantsState as one of three stacked pages: placeholders, an
 * invitation to name someone, or the list. The constructor builds all three and binds to the
 * store; from then on refresh() picks the page and, for the list, rebuilds its rows. Errors take a
 * separate path: showErrorLater() waits for the event loop, and an error is taken out of the store
 * only while the list is showing.
 */
#include "assistants_page.h"

#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/utils/async/spawn.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

// The list ends this far above the bottom edge, clear of the floating controls.
constexpr int kListBottom = 72;

} // namespace

AssistantsPage::AssistantsPage(AssistantsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("AssistantsPage"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Ассистенты");
    bar.onBack = m_context.close;
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("AssistantsAppBar"));
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    layout->addWidget(body, 1);

    // The first widget added to a stacked layout becomes its current one, so the page opens on the
    // placeholders, in line with the initial value of m_shows.
    m_loading = UserSkeleton::list(kit, 4, body);
    m_loading->setObjectName(QStringLiteral("AssistantsLoading"));
    m_stack->addWidget(m_loading);

    auto* emptyContent = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyContent);
    emptyColumn->setContentsMargins(24, 28, 24, 28);
    ZanthActionButton::Settings name;
    name.text = QStringLiteral("Назначить ассистента");
    name.type = ZanthActionButtonType::main;
    name.horizontalPadding = 32;
    name.semanticLabel = QStringLiteral("@idAssignAssistantBtn");
    // The function is copied into the handler and tested at the tap, so a context without a picker
    // leaves a button that does nothing.
    name.onTap = [open = m_context.openPicker] {
        if (open)
            open();
    };
    auto* nameButton = new ZanthActionButton(kit, name);
    nameButton->setAccessibleName(*name.text);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("У вас не назначены асссистенты.");
    empty.description = QStringLiteral("Выберите себе ассистента и он сможет принимать и назначать встречи в вашем "
                                       "календаре. Вы можете добавить не ограниченное количество ассистентов.");
    empty.topGap = 0;
    empty.semanticLabel = QStringLiteral("@idAssistantsEmpty");
    auto* emptyResult = new ZanthEmptyResult(kit, empty, emptyContent);
    if (emptyResult->titleView())
        followThemeStyle(kit, emptyResult->titleView(),
                         [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium).withSize(16); });
    emptyColumn->addWidget(emptyResult);
    emptyColumn->addSpacing(24);
    emptyColumn->addWidget(nameButton, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_empty = layout::transparentScrollArea(emptyContent, body);
    m_empty->setObjectName(QStringLiteral("AssistantsEmpty"));
    m_stack->addWidget(m_empty);

    auto* listContent = new QWidget;
    listContent->setObjectName(QStringLiteral("AssistantsList"));
    m_listColumn = new QVBoxLayout(listContent);
    m_listColumn->setContentsMargins(0, 12, 0, kListBottom);
    m_listColumn->setSpacing(0);
    // The stretch stays the last item of the column and keeps a short list at the top;
    // rebuildList() inserts its rows before it.
    m_listColumn->addStretch();
    m_listPage = layout::transparentScrollArea(listContent, body);
    m_stack->addWidget(m_listPage);

    // Without a store nothing is bound, refresh() never runs and the placeholders stay. The
    // methods below rely on this and use the store without testing it.
    if (!m_context.assistants)
        return;
    AssistantsState* store = m_context.assistants;
    bindAll(this, {store->bindableIsLoading(), store->bindableAssistants()}, [this] { refresh(); });
    // Clearing the error in the store changes this property too; the test for empty keeps that
    // from asking for another message.
    bind(this, store->bindableError(), [this](const QString& error) {
        if (!error.isEmpty())
            showErrorLater();
    });
}

// Rows destroyed by someone else are skipped. The pointers hold only until the next refresh() that
// shows the list, which deletes each row and makes new ones.
QList<QWidget*> AssistantsPage::rows() const {
    QList<QWidget*> rows;
    for (const QPointer<QWidget>& row : m_rows) {
        if (row)
            rows << row;
    }
    return rows;
}

void AssistantsPage::refresh() {
    AssistantsState* store = m_context.assistants;
    // Loading comes first, so a reload hides the list even if the store still holds assistants.
    if (store->isLoading()) {
        m_shows = Shows::loading;
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (store->assistants().isEmpty()) {
        m_shows = Shows::empty;
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    m_shows = Shows::list;
    rebuildList();
    m_stack->setCurrentWidget(m_listPage);
    // An error that came while another page was showing is still in the store, because
    // showErrorLater() left it there, so it is asked for again once the list appears.
    if (!store->error().isEmpty())
        showErrorLater();
}

void AssistantsPage::rebuildList() {
    for (const QPointer<QWidget>& row : std::as_const(m_rows))
        delete row.data();
    m_rows.clear();
    KitContext& kit = *m_context.kit;
    const QList<ZanthUser> assistants = m_context.assistants->assistants();
    int at = 0;
    for (const ZanthUser& assistant : assistants) {
        const std::optional<QString> upn = assistant.upn;
        ZanthListTile* tile = ZanthListTile::user(kit, assistant, [open = m_context.openAssistant, upn] {
            // An assistant without a upn still gets a row, but a tap on it does nothing.
            if (open && upn)
                open(*upn);
        });
        tile->setObjectName(QStringLiteral("AssistantRow"));
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        tile->setAccessibleName(assistant.fullName());
        FocusRing::attach(tile);
        // Counting up from 0 keeps the store's order and the stretch at the end: three assistants
        // take places 0 to 2 and the stretch moves to 3.
        m_listColumn->insertWidget(at++, tile);
        m_rows << tile;
    }
}

// After the frame, and only while the list shows: with no assistants the empty state says enough.
void AssistantsPage::showErrorLater() {
    // The error binding and refresh() can both ask before the timer fires; the flag turns that
    // into one message.
    if (m_errorPending)
        return;
    m_errorPending = true;
    QPointer<AssistantsPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Reset before the early return below, or an error skipped now would block all later ones.
        self->m_errorPending = false;
        AssistantsState* store = self->m_context.assistants;
        if (self->m_shows != Shows::list || store->error().isEmpty())
            return;
        // Both texts are copied before clearError(), which may empty them in the store.
        const QString error = store->error();
        const QString requestId = store->requestId();
        store->clearError();
        if (self->m_context.showError)
            spawn(self, self->m_context.showError(error, requestId), "the assistants' error");
    });
}

} // namespace zanth::profile
