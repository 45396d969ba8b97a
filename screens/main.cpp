// screens --out DIR [--dark] [name...]: the program's screens at 1280 x 720, drawn offscreen into
// DIR/<name>.png, and index.png with all of them. Names: shell, placeholder, error, logout_dialog,
// storage_file_dialog, error_snack_bar.

#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_core/app_dialogs.h"
#include "zanth_core/app_message_renderer.h"
#include "zanth_core/shell/left_column_messenger_wrap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextStream>

#include <functional>

using namespace zanth;

namespace {

// The router signed in and ready, as after start-up, with the desktop shell.
struct Screens {
    explicit Screens(Brightness brightness) : kit(brightness) {
        workspace.setRouter(router.get());
        workspace.initialize();
        view.setObservers(&rootObserver, &workspaceObserver);
        view.setShellBuilder([this](QWidget* navigator) -> QWidget* {
            LeftColumnMessengerWrap::Hooks hooks;
            hooks.openProfile = [this] { nav::goToProfile(*router); };
            return new LeftColumnMessengerWrap(kit, navigator, hooks);
        });
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1280, 720);
        view.show();
    }

    static RedirectFacts signedIn() {
        const auto yes = [] { return true; };
        return {yes, yes, yes, [] { return false; }, [] { return false; }, yes};
    }

    QImage draw(const QString& location) {
        modals.removeCurrentSnackBar();
        router->go(location);
        QApplication::processEvents();
        return view.grab().toImage();
    }

    // The shell with a surface over it, once its entrance has played.
    QImage drawOver(const std::function<void()>& show) {
        router->go(QStringLiteral("/messenger"));
        QApplication::processEvents();
        show();
        settle(600);
        QImage image = view.grab().toImage();
        modals.removeCurrentSnackBar();
        closeDialogs();
        settle(400);
        return image;
    }

    static void settle(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    void closeDialogs() {
        for (QWidget* dialog : view.findChildren<ZanthAlertDialog*>())
            modalPop(kit, dialog);
    }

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

void discard(QCoro::Task<QVariant> shown) {
    // The screens program closes its dialogs itself; what they answer is not needed.
    auto dropped = [](QCoro::Task<QVariant> task) -> QCoro::Task<void> { co_await std::move(task); };
    auto running = dropped(std::move(shown));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The folder of the PNGs."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("The dark theme.")});
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("shell, placeholder, error"));
    parser.process(app);
    QTextStream err(stderr);
    if (!parser.isSet(QStringLiteral("out"))) {
        err << "usage: screens --out DIR [--dark] [name...]\n";
        return 2;
    }
    registerAppFonts();
    const QDir out(parser.value(QStringLiteral("out")));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    const QList<std::pair<QString, QString>> all = {
        {QStringLiteral("shell"), QStringLiteral("/messenger")},
        {QStringLiteral("placeholder"), QStringLiteral("/home/profile")},
        {QStringLiteral("error"), QStringLiteral("/no/such/page")},
    };
    QStringList wanted = parser.positionalArguments();
    Screens screens(parser.isSet(QStringLiteral("dark")) ? Brightness::dark : Brightness::light);
    const QList<std::pair<QString, std::function<void()>>> surfaces = {
        {QStringLiteral("logout_dialog"),
         [&screens] { discard(showLogoutDialog(screens.modals, screens.kit, [] {})); }},
        {QStringLiteral("storage_file_dialog"),
         [&screens] {
             StorageFileException failure;
             failure.title = QStringLiteral("Не удалось загрузить файл");
             failure.message = QStringLiteral("отчёт за март.pdf");
             discard(showStorageFileDialog(screens.modals, screens.kit, failure));
         }},
        {QStringLiteral("error_snack_bar"),
         [&screens] {
             ZanthModals::SnackBarOptions options;
             options.delay = SnackbarDuration::debugMode;
             options.iconData = AppMessageRenderer::kUnexpectedIcon;
             screens.modals.showZanthSnackBar(AppMessageRenderer::kUnexpectedText, options);
         }},
    };
    QList<QImage> drawn;
    QList<std::pair<QString, std::function<QImage()>>> jobs;
    for (const auto& [name, location] : all)
        jobs.append({name, [&screens, location = location] { return screens.draw(location); }});
    for (const auto& [name, show] : surfaces)
        jobs.append({name, [&screens, show = show] { return screens.drawOver(show); }});
    for (const auto& [name, job] : jobs) {
        if (!wanted.isEmpty() && !wanted.removeAll(name))
            continue;
        const QImage image = job();
        if (!image.save(out.filePath(name + QStringLiteral(".png")))) {
            err << "cannot write " << name << ".png\n";
            return 1;
        }
        drawn << image;
    }
    if (!wanted.isEmpty()) {
        err << "unknown screens: " << wanted.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    // Three to a row.
    const qsizetype columns = std::min<qsizetype>(3, std::max<qsizetype>(1, drawn.size()));
    const qsizetype rows = std::max<qsizetype>(1, (drawn.size() + columns - 1) / columns);
    QImage index(int(320 * columns), int(180 * rows), QImage::Format_ARGB32);
    index.fill(Qt::white);
    QPainter painter(&index);
    for (int i = 0; i < drawn.size(); ++i)
        painter.drawImage(QRect(320 * int(i % columns), 180 * int(i / columns), 320, 180), drawn.at(i));
    painter.end();
    return index.save(out.filePath(QStringLiteral("index.png"))) ? 0 : 1;
}
