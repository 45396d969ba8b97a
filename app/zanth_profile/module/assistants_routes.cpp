/*
 * Connects the assistants feature to the service registry and the router. The repository and the
 * store are registered as lazy singletons, and the two route builders fetch them when a page
 * opens. Loads are started with spawn and not awaited, so a page is built at once and fills in as
 * the store changes. The picker route combines the store's picker, a contacts store and a
 * confirmation dialog, with local replacements where the first two are absent. The registry is
 * captured by reference and must outlive the factories and builders.
 */
#include "assistants_routes.h"

#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/assistants_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/assistants/ui/assistants_dialogs.h"

#include <QBoxLayout>
#include <QPointer>

namespace zanth::profile {

void registerAssistantsRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<AssistantsRepository>([&registry] {
        return std::make_shared<AssistantsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

void registerAssistantsState(ServiceRegistry& registry) {
    registry.registerLazySingleton<AssistantsState>([&registry] {
        AssistantsState::Collaborators c;
        c.settings = &registry.get<Settings>();
        c.repository = &registry.get<AssistantsRepository>();
        // The directory's search is the picker's; it is cleared with the picker when one is there.
        c.makePicker = [&registry](AssistantsState::ConfirmPicked confirm) {
            return std::make_shared<UsersPickerStateLocal>(registry.find<ContactsState>(), std::move(confirm), false);
        };
        c.resetPicker = [](UsersPickerStateLocal& picker) { picker.reset(); };
        auto state = std::make_shared<AssistantsState>(std::move(c));
        // Initialization starts together with the store but is not awaited: whoever asked for the
        // store may get it before its data is there.
        spawn(state.get(), state->initialize(), "AssistantsState::initialize");
        return state;
    });
}

void disposeAssistants(ServiceRegistry& registry) {
    // Asking for the store with get would create it and start its loading, so one that was never
    // made is left alone.
    if (!registry.isReady<AssistantsState>())
        return;
    auto* state = &registry.get<AssistantsState>();
    spawn(state, state->dispose(), "AssistantsState::dispose");
}

AssistantsPagesContext assistantsPagesContext(ServiceRegistry& registry) {
    ZanthRouter* router = &registry.get<ZanthRouter>();
    AssistantsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.assistants = &registry.get<AssistantsState>();
    context.openPicker = [router] { nav::goToAssistantsPickerPage(*router); };
    context.openAssistant = [router](QString upn) { nav::goToUserDetailsPage(*router, upn, true); };
    // The dialogs are optional and may go away before the page does. In both cases showError
    // finishes without showing anything.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        auto showing = modals->showFailureDialog(error, requestId);
        co_await std::move(showing);
    };
    context.close = [router] { router->pop(); };
    return context;
}

namespace {

// Ties a shared picker to the lifetime of a parent widget: deleting the parent deletes this object
// and releases its hold on the picker.
class PickerKeeper : public QObject {
public:
    PickerKeeper(std::shared_ptr<UsersPickerStateLocal> picker, QObject* parent)
        : QObject(parent), m_picker(std::move(picker)) {}

private:
    std::shared_ptr<UsersPickerStateLocal> m_picker;
};

// The shared user picker over the assistants store's selection: the signed-in user and those
// already assistants stand in it without a box.
QWidget* buildAssistantsPicker(ServiceRegistry& registry) {
    AssistantsState& assistants = registry.get<AssistantsState>();
    // Makes up for a store that has no picker yet. The call is not awaited, so the picker may
    // still be absent when it is read further down.
    if (!assistants.usersPickerState())
        spawn(&assistants, assistants.initialize(), "AssistantsState::initialize");
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    ContactsState* contacts = registry.find<ContactsState>();
    // The app-wide directory searches what its contacts tab shows; the picker lists everyone.
    if (contacts)
        contacts->changeContactsTabType(ContactsTabType::all);
    if (!contacts) {
        // Without the app-wide contacts the page makes its own, owned by the holder and so deleted
        // with it.
        auto* own = new ContactsState(registry.get<UsersRepository>(), holder);
        spawn(own, own->initialize(), "assistants picker: contacts");
        contacts = own;
    }
    UsersPickerPage::Settings settings;
    if (auto user = registry.get<Settings>().zanthUser())
        settings.lockedUsers << *user;
    // Copied as the page is built: an assistant added later is not locked in this open page.
    settings.lockedUsers << assistants.assistants();
    settings.title = QStringLiteral("Выбор ассистента");
    settings.actionText = QStringLiteral("Выбрать");
    settings.searchHint = QStringLiteral("Поиск");
    ZanthRouter* router = &registry.get<ZanthRouter>();
    settings.close = [router] { router->pop(); };
    KitContext* kit = &registry.get<KitContext>();
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    QPointer<ZanthRouter> leaving(router);
    // The confirmation stays with the store and can be called after the page has gone, so it
    // captures the dialogs and the router through watched pointers and no part of the page.
    // Without dialogs it answers nullopt, neither yes nor no.
    assistants.setAddConfirmation([modals, kit, leaving](QList<ZanthUser> users) -> QCoro::Task<std::optional<bool>> {
        if (!modals)
            co_return std::nullopt;
        auto asking = AssistantsDialogs::onAddAssistants(*modals, *kit, std::move(users), [leaving] {
            if (leaving)
                leaving->pop();
        });
        co_return co_await std::move(asking);
    });
    // Read only after the confirmation is set, and null while the store has no picker, which leads
    // to the local one below.
    UsersPickerStateLocal* picker = assistants.usersPickerState();
    std::shared_ptr<UsersPickerStateLocal> own;
    if (!picker) {
        // Without the store's picker the page edits a selection of its own that adds nothing.
        own = std::make_shared<UsersPickerStateLocal>(contacts, UsersPickerStateLocal::ConfirmAction{}, false);
        picker = own.get();
    }
    layout->addWidget(new UsersPickerPage(*kit, *picker, *contacts, settings));
    // Made after the page, so deleted after it: the page puts the selection back as it goes.
    if (own)
        new PickerKeeper(std::move(own), holder);
    return holder;
}

} // namespace

void installAssistantsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("assistants_page"), [&registry](const RouterState&) -> QWidget* {
        AssistantsState* assistants = &registry.get<AssistantsState>();
        // Each opening of the page asks for the assistants again, even when the store already
        // holds a list.
        spawn(assistants, assistants->loadAssistants(), "AssistantsState::loadAssistants");
        return new AssistantsPage(assistantsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("assistants_picker_page"),
                      [&registry](const RouterState&) -> QWidget* { return buildAssistantsPicker(registry); });
}

} // namespace zanth::profile
