// screens --out DIR [--dark] [name...]: the program's screens at 1280 x 720, drawn offscreen into
// DIR/<name>.png, and index.png with all of them. Names: shell, placeholder, error.

#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_core/shell/left_column_messenger_wrap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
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
        router->go(location);
        QApplication::processEvents();
        return view.grab().toImage();
    }

    KitContext kit;
    RedirectState redirects{signedIn()};
    std::unique_ptr<ZanthRouter> router = buildMainRouter(redirects);
    GlobalDispatchingObserver rootObserver;
    DispatchingObserver workspaceObserver;
    WorkspaceState workspace{allTabs()};
    RouterView view{*router, kit};
};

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
    QList<QImage> drawn;
    for (const auto& [name, location] : all) {
        if (!wanted.isEmpty() && !wanted.removeAll(name))
            continue;
        const QImage image = screens.draw(location);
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
    QImage index(320 * std::max<qsizetype>(1, drawn.size()), 180, QImage::Format_ARGB32);
    index.fill(Qt::white);
    QPainter painter(&index);
    for (int i = 0; i < drawn.size(); ++i)
        painter.drawImage(QRect(320 * i, 0, 320, 180), drawn.at(i));
    painter.end();
    return index.save(out.filePath(QStringLiteral("index.png"))) ? 0 : 1;
}
