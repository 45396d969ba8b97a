// The shell and the program's own surfaces, on a router with signed-in redirect facts and no back end.

#include "shots.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/app_dialogs.h"
#include "zanth_core/app_message_renderer.h"
#include "zanth_core/shell/left_column_messenger_wrap.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QApplication>

using namespace zanth;

namespace screens {

namespace {

// The router signed in and ready, as after start-up, with the desktop shell.
struct CoreScreens {
    // The other members are built by their own initialisers before this body runs, so the body
    // only connects them. The workspace gets its router before initialize is called.
    explicit CoreScreens(ScreensEnv& env) : kit(env.brightness()) {
        workspace.setRouter(router.get());
        workspace.initialize();
        // The view is given the addresses of two members declared before it, which are therefore
        // destroyed after it.
        view.setObservers(&rootObserver, &workspaceObserver);
        // Set before the view is shown or sent anywhere, so the first page already gets the shell.
        // The builder and the profile hook keep this, which holds because the view that stores the
        // builder is itself a member.
        view.setShellBuilder([this](QWidget* navigator) -> QWidget* {
            LeftColumnMessengerWrap::Hooks hooks;
            hooks.openProfile = [this] { nav::goToProfile(*router); };
            return new LeftColumnMessengerWrap(kit, navigator, hooks);
        });
        // Lets the view count as shown and be laid out without a window appearing on the screen.
        // It has to be set before show.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1280, 720);
        view.show();
    }

    // The six answers go by position, and yes and no are lambdas of the same shape, so the
    // compiler would not notice two of them swapped. The fourth and fifth are false, the rest
    // true.
    static RedirectFacts signedIn() {
        const auto yes = [] { return true; };
        return {yes, yes, yes, [] { return false; }, [] { return false; }, yes};
    }

    // Draws a page with nothing over it: a snack bar left from before is removed first. One pass
    // of the event loop runs what the navigation posted, and there is no pause for animations,
    // unlike in drawOver.
    QImage draw(const QString& location, QSize size) {
        view.resize(size);
        modals.removeCurrentSnackBar();
        router->go(location);
        QApplication::processEvents();
        return view.grab().toImage();
    }

    // The shell with a surface over it, once its entrance has played.
    QImage drawOver(const std::function<void()>& show, QSize size) {
        // The messenger page is brought up and its events run before show is called, so the
        // surface opens over a finished page.
        view.resize(size);
        router->go(QStringLiteral("/messenger"));
        QApplication::processEvents();
        show();
        settle(600);
        QImage image = view.grab().toImage();
        // The same CoreScreens can serve the next shot, so the surface must not stay open. The
        // image is already taken at this point. findChildren returns a list of its own, so closing
        // a dialog inside the loop does not disturb the iteration.
        modals.removeCurrentSnackBar();
        for (QWidget* dialog : view.findChildren<ZanthAlertDialog*>())
            modalPop(kit, dialog);
        for (QWidget* sheet : view.findChildren<messenger::RoomLinkSheet*>())
            modalPop(kit, sheet);
        // Gives the closing surfaces time to go before the next shot draws the same view.
        settle(400);
        return image;
    }

    // The order of the members matters, as each is built from those above it: the router from the
    // redirects, the view from the router and the kit, the overlay from the kit and the view, the
    // modals from the kit and the overlay. Destruction runs backwards, so nothing outlives what it
    // was given.
    KitContext kit;
    RedirectState redirects{signedIn()};
    std::unique_ptr<ZanthRouter> router = buildMainRouter(redirects);
    GlobalDispatchingObserver rootObserver;
    DispatchingObserver workspaceObserver;
    WorkspaceState workspace{allTabs()};
    RouterView view{*router, kit};
    ZanthOverlayHost overlay{kit, &view};
    ZanthModals modals{kit, overlay};
};

void discardAnswer(QCoro::Task<QVariant> shown) {
    // The screens program closes its dialogs itself; what they answer is not needed.
    auto dropped = [](QCoro::Task<QVariant> task) -> QCoro::Task<void> { co_await std::move(task); };
    // The dialog's task moves into the parameter of a coroutine and so lives in its frame. QCoro
    // starts the coroutine at once and lets it run on after running goes out of scope, so the
    // function returns while the dialog is open. The lambda captures nothing that could end before
    // the coroutine does.
    auto running = dropped(std::move(shown));
}

} // namespace

void addCoreShots(QList<Shot>& shots, ScreensEnv& env) {
    // Keeps only the pointer to the location, which the shot reads later, so callers must pass a
    // string literal and not the data of a temporary. It is read as Latin-1.
    const auto page = [&env](const char* location) {
        return [&env, location](QSize size) {
            return env.use<CoreScreens>().draw(QString::fromLatin1(location), size);
        };
    };
    // The shot holds its own copy of show, because it runs after addCoreShots has returned. The
    // inner lambda may borrow that copy by reference, since drawOver calls it before returning.
    const auto over = [&env](std::function<void(CoreScreens&)> show) {
        return [&env, show](QSize size) {
            CoreScreens& screens = env.use<CoreScreens>();
            return screens.drawOver([&screens, &show] { show(screens); }, size);
        };
    };
    shots.append({QStringLiteral("shell"), QStringLiteral("shell, messenger"), kWide, page("/messenger")});
    shots.append(
        {QStringLiteral("placeholder"), QStringLiteral("page not built yet"), kWide, page("/home/profile")});
    shots.append({QStringLiteral("error"), QStringLiteral("unknown route"), kWide, page("/no/such/page")});
    // The logout callback is empty, so even a confirmed dialog would do nothing here.
    shots.append({QStringLiteral("logout_dialog"), QStringLiteral("logout dialog"), kWide,
                  over([](CoreScreens& s) { discardAnswer(showLogoutDialog(s.modals, s.kit, [] {})); })});
    shots.append({QStringLiteral("storage_file_dialog"), QStringLiteral("storage file dialog"), kWide,
                  over([](CoreScreens& s) {
                      // The exception is only filled in and handed over for its texts, never
                      // thrown.
                      StorageFileException failure;
                      failure.title = QStringLiteral("Не удалось загрузить файл");
                      failure.message = QStringLiteral("отчёт за март.pdf");
                      discardAnswer(showStorageFileDialog(s.modals, s.kit, failure));
                  })});
    // The messenger's dialogs and the room-link sheet.
    const auto messengerDialog = [&env](std::function<void(messenger::MessengerDialogsContext)> show) {
        return [&env, show](QSize size) {
            CoreScreens& screens = env.use<CoreScreens>();
            return screens.drawOver(
                [&screens, &show] {
                    // Built anew for each shot and pointing at the kit and modals of CoreScreens.
                    // It is passed on by value, so a shot may change its copy without touching
                    // another's.
                    messenger::MessengerDialogsContext context;
                    context.kit = &screens.kit;
                    context.modals = &screens.modals;
                    show(context);
                },
                size);
        };
    };
    // Works as discardAnswer does, for dialogs that answer with a bool; the task types differ, so
    // each needs a wrapper of its own. It captures nothing, so the shots can copy it and use it
    // after this function has ended.
    const auto dropBool = [](QCoro::Task<bool> shown) {
        auto dropped = [](QCoro::Task<bool> task) -> QCoro::Task<void> { co_await std::move(task); };
        auto running = dropped(std::move(shown));
    };
    const auto dropVoid = [](QCoro::Task<void> shown) {
        auto dropped = [](QCoro::Task<void> task) -> QCoro::Task<void> { co_await std::move(task); };
        auto running = dropped(std::move(shown));
    };
    using messenger::MessengerDialogs;
    shots.append({QStringLiteral("messenger_invite_link_expired"), QStringLiteral("messenger: invite link leads nowhere"),
                  kWide, messengerDialog([dropVoid](auto c) { dropVoid(MessengerDialogs::inviteLinkIsExpiredOrWrong(c)); })});
    shots.append({QStringLiteral("messenger_delete_message"), QStringLiteral("messenger: delete a message"), kWide,
                  messengerDialog([dropBool](auto c) { dropBool(MessengerDialogs::deleteMessage(c)); })});
    shots.append({QStringLiteral("messenger_delete_not_possible"), QStringLiteral("messenger: no right to delete"),
                  kWide, messengerDialog([dropVoid](auto c) { dropVoid(MessengerDialogs::showDeleteIsNotPossible(c)); })});
    shots.append({QStringLiteral("messenger_dismiss_poll"), QStringLiteral("messenger: leave a poll draft"), kWide,
                  messengerDialog([dropBool](auto c) { dropBool(MessengerDialogs::dismissCreatePoll(c)); })});
    shots.append({QStringLiteral("messenger_stop_poll"), QStringLiteral("messenger: stop a poll"), kWide,
                  messengerDialog([dropBool](auto c) { dropBool(MessengerDialogs::stopPollDialog(c)); })});
    shots.append({QStringLiteral("messenger_poll_stop_error"), QStringLiteral("messenger: a poll did not stop"), kWide,
                  messengerDialog([dropVoid](auto c) {
                      dropVoid(MessengerDialogs::showPollStopError(c, QStringLiteral("Нет соединения с сервером"),
                                                                   QStringLiteral("Когда собираемся?")));
                  })});
    shots.append({QStringLiteral("messenger_link_error"), QStringLiteral("messenger: link not generated"), kWide,
                  messengerDialog([dropVoid](auto c) { dropVoid(MessengerDialogs::showGenerateRoomLinkError(c)); })});
    // The flag chooses between the two forms of the dialog: false for one message, true for
    // several in the shot after this.
    shots.append({QStringLiteral("messenger_forward_one"), QStringLiteral("messenger: forward a message"), kWide,
                  messengerDialog([dropBool](auto c) { dropBool(MessengerDialogs::forwardMessages(c, false)); })});
    shots.append({QStringLiteral("messenger_forward_several"), QStringLiteral("messenger: forward messages"), kWide,
                  messengerDialog([dropBool](auto c) { dropBool(MessengerDialogs::forwardMessages(c, true)); })});
    shots.append({QStringLiteral("messenger_delete_folder"), QStringLiteral("messenger: delete a folder"), kWide,
                  messengerDialog([dropVoid](auto c) {
                      // Only drawn: nothing is deleted, so the store needs no repository.
                      c.folders = new messenger::MessengerFoldersState({}, c.kit);
                      // The store was set on this lambda's own copy of the context, so the other
                      // dialogs' contexts are not affected by it.
                      dropVoid(MessengerDialogs::deleteFolder(c, QStringLiteral("Работа")));
                  })});
    shots.append({QStringLiteral("messenger_photo_attachment"), QStringLiteral("messenger: photos of a message"),
                  kWide, messengerDialog([](auto c) {
                      // Static, so the folder and its files stay after the lambda returns, while
                      // the dialog is still open and may read them. QTemporaryDir removes them
                      // when it is destroyed at the program's normal end.
                      static QTemporaryDir folder;
                      QStringList files;
                      for (int i = 0; i < 5; ++i) {
                          // A new QImage holds undefined pixels; the fillRect over its whole
                          // rectangle sets them all.
                          QImage photo(480, 360, QImage::Format_RGB32);
                          QPainter painter(&photo);
                          QLinearGradient sky(0, 0, 0, 360);
                          // Gives each photo its own colours: for i from 0 to 4 the top hue runs
                          // from 200 to 248 and the bottom one from 30 to 110, all within the
                          // range up to 359 that fromHsv accepts.
                          sky.setColorAt(0, QColor::fromHsv(200 + i * 12, 120, 230));
                          sky.setColorAt(1, QColor::fromHsv(30 + i * 20, 160, 200));
                          painter.fillRect(photo.rect(), sky);
                          // Painting has to end before the image is saved, so that the painter no
                          // longer holds it.
                          painter.end();
                          files << folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
                          photo.save(files.last());
                      }
                      // Nothing is sent, as the callback is empty. The call is made without one of
                      // the drop helpers, unlike the other messenger dialogs.
                      MessengerDialogs::roomAttachmentDialogDesktop(c, files, QStringLiteral("Фото с выезда"),
                                                                    [](const QStringList&, const QString&) {});
                  })});
    shots.append({QStringLiteral("error_snack_bar"), QStringLiteral("error snack bar"), kWide,
                  over([](CoreScreens& s) {
                      ZanthModals::SnackBarOptions options;
                      options.delay = SnackbarDuration::debugMode;
                      options.iconData = AppMessageRenderer::kUnexpectedIcon;
                      // The bar must still be up when drawOver grabs after its pause of 600;
                      // drawOver then removes it itself.
                      s.modals.showZanthSnackBar(AppMessageRenderer::kUnexpectedText, options);
                  })});
}

// Passes a third argument, 10, which the contacts and discounts areas leave at its default.
const ShotsArea kCoreShotsArea(QStringLiteral("core"), addCoreShots, 10);

} // namespace screens
