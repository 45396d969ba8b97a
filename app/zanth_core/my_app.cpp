#include "my_app.h"

#include "app_dialogs.h"
#include "app_lifecycle.h"
#include "app_message_renderer.h"
#include "route_debug.h"
#include "routing.h"
#include "system_sleep_watcher.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/models/user/phone.h"
#include "zanth_common/pages/update_app/update_app_page.h"
#include "zanth_common/router/deep_links.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirect_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/blur_app_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcRoot, "lumo.root")
// Where the keyboard focus goes, for scripts that type into the window: keys typed before a field
// has the focus are lost. Off unless asked for ("lumo.focus.info=true").
Q_LOGGING_CATEGORY(lcFocus, "lumo.focus", QtWarningMsg)

namespace zanth {

namespace {

QCoro::Task<void> pushDropped(QCoro::Task<QVariant> pushing) {
    co_await std::move(pushing);
}

// The focused widget by its class and the nearest object name at or above it, such as
// "QLineEdit in LoginForm__loginField".
QString describeFocus(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* named = widget; named; named = named->parentWidget()) {
        if (!named->objectName().isEmpty()) {
            text += (named == widget ? QStringLiteral(" ") : QStringLiteral(" in ")) + named->objectName();
            break;
        }
    }
    return text;
}

// What a tapped notification points to: its link, else the page the feature of its entry type
// opens; an entry type no feature opens does nothing.
void openTappedNotification(ServiceRegistry& registry, const NotificationPayload& tap) {
    if (tap.link && !tap.link->isEmpty()) {
        registry.get<DeepLinks>().goLink(*tap.link);
        return;
    }
    if (const NotificationTaps* taps = registry.find<NotificationTaps>())
        taps->open(tap);
}

} // namespace

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rootView"));
    installKitStyle();
    // Until the router brings the kit's context, the light theme's page (the stored choice is
    // not read yet).
    setAutoFillBackground(true);
    setPalette(themePalette(ZanthTheme::light()));
    // The splash's loading state, so the first frame is never an empty window.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("StartLoading"));
    auto* layout = new QVBoxLayout(m_loading);
    auto* label = new QLabel(QStringLiteral("Загрузка…"), m_loading);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    m_loading->setGeometry(rect());
}

MyApp::~MyApp() {
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* MyApp::blurLayer() const {
    return m_blur;
}

void MyApp::showRouter(ServiceRegistry& registry) {
    if (m_content)
        return;
    m_registry = &registry;
    KitContext& kit = registry.get<KitContext>();
    {
        KitContext* context = &kit;
        zanth::bind(this, registry.get<ThemeState>().bindableThemeMode(),
                    [context](ThemeMode mode) { context->setBrightness(brightnessFor(mode)); });
    }
    followThemePalette(this, kit);
    followThemeInApplication(this, kit);
    // The kit's elements reach the window's dialogs (a failure with its request id) through these.
    if (!ZanthKitHooks::of(kit))
        new ZanthKitHooks(kit);
    fillKitHooks(registry, *ZanthKitHooks::of(kit));
    installModals(registry, kit);
    // The renderer first: events posted while the first page builds reach it.
    wireRenderer(registry);
    m_content = createRouterView(registry, this);
    m_content->show();
    delete m_loading.data();
    letPageHoldersTakeFocus();
    buildLayers(registry, kit);
    wireLifecycle(registry);
    installRouteDebug(registry.get<ZanthRouter>(), this, kit);
    if (qApp)
        qApp->installEventFilter(this);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        app && lcFocus().isInfoEnabled())
        connect(app, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            qCInfo(lcFocus).noquote() << "focus on" << describeFocus(now);
        });
    layoutLayers();
}

void MyApp::fillKitHooks(ServiceRegistry& registry, ZanthKitHooks& hooks) {
    // Without these a kit element's own back arrow, link, phone number or portal address does
    // nothing: pages that pass no action of their own rely on them.
    ZanthRouter* router = &registry.get<ZanthRouter>();
    hooks.pop = [router](QWidget*) { router->pop(); };
    helpers::LinkHelpers* links = &registry.get<helpers::LinkHelpers>();
    hooks.launchUrl = [links](const QString& address) { return links->launchUrl(address); };
    hooks.callTo = [links](const Phone& phone) { links->callTo(phone.phone()); };
    const Settings* settings = &registry.get<Settings>();
    hooks.isMarketPlaceUser = [settings] { return settings->isMarketPlaceUser(); };
    hooks.portals = PortalAddresses::fromDeployment(Deployment::current());
}

void MyApp::installModals(ServiceRegistry& registry, KitContext& kit) {
    // The window's modal routines draw over this window's overlay: registered by the window that
    // shows the router, in place of any earlier window's.
    m_overlay = new ZanthOverlayHost(kit, this);
    helpers::LinkHelpers& links = registry.get<helpers::LinkHelpers>();
    auto modals = std::make_shared<ZanthModals>(kit, *m_overlay, &links);
    modals->install(helpers::screenHooks(), links.hooks());
    // Over a page shown with the main menu a snack bar keeps the menu's bottom padding.
    const MainMenuState* menu = &registry.get<MainMenuState>();
    modals->setSnackBottomDistance([menu, this]() -> std::optional<int> {
        if (!menu->isShowMenuLastPage())
            return std::nullopt;
        return int(std::lround(layout::defaultBottomPadding(width(), true)));
    });
    registry.registerSingleton<ZanthModals>(modals);
}

void MyApp::letPageHoldersTakeFocus() {
    // The views that hold the pages take the focus when no control has it (so that Escape goes
    // back): Tab passes them by, and a screen reader reads them by the window's title.
    m_content->setFocusPolicy(Qt::ClickFocus);
    for (QWidget* holder = m_content; holder && !holder->isWindow(); holder = holder->parentWidget()) {
        if (holder->focusPolicy() == Qt::NoFocus)
            continue;
        holder->setFocusPolicy(Qt::ClickFocus);
        if (holder->accessibleName().isEmpty())
            holder->setAccessibleName(window()->windowTitle());
    }

}

void MyApp::buildLayers(ServiceRegistry& registry, KitContext& kit) {
    // Where the call screen goes; it lets the pages have the mouse while it is empty.
    m_callOverlay = new QWidget(this);
    m_callOverlay->setObjectName(QStringLiteral("callOverlayLayer"));
    m_callOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_callOverlay->show();

    // The forced-update notice, over every page once the back end refused this version.
    m_update = new UpdateAppPage(kit, this);
    m_update->hide();
    zanth::bind(this, registry.get<RedirectState>().bindableIsLastVersion(), [this](bool isLast) {
        m_update->setVisible(!isLast);
        if (m_content)
            m_content->setVisible(isLast);
        // Nothing opens over the notice and nothing stays open beneath it: the failure of the
        // request that brought it would otherwise show its dialog on top, on a layer that takes no
        // input under the notice.
        if (m_overlay)
            m_overlay->setShut(!isLast);
        layoutLayers();
    });

    m_blur = new BackdropBlur(kBlurSigma, this);
    m_blur->setObjectName(QStringLiteral("appBlur"));
    m_blur->setCapture(BackdropBlur::Capture::snapshot);
    m_blur->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_blur->hide();
    {
        KitContext* context = &kit;
        zanth::bind(this, registry.get<BlurAppState>().bindableIsBlur(), [this, context](bool isBlur) {
            // No blur at all in optimised graphics: the effect is what it saves.
            const bool show = isBlur && !context->optimizedGraphics();
            m_blur->setVisible(show);
            if (show) {
                m_blur->refresh();
                layoutLayers();
            }
        });
    }
}

void MyApp::wireRenderer(ServiceRegistry& registry) {
    // The window goes before the registry ends its services: the hooks hold them by reference.
    Settings& settings = registry.get<Settings>();
    LogoutSteps& steps = registry.get<LogoutSteps>();
    RedirectState& redirects = registry.get<RedirectState>();
    GlobalDispatchingObserver& observer = registry.get<GlobalDispatchingObserver>();
    ZanthRouter& router = registry.get<ZanthRouter>();
    NetworkConnectionState& connection = registry.get<NetworkConnectionState>();
    AppMessageRenderer::Hooks hooks;
    hooks.isPinStored = [&settings] { return !settings.pinCode().isEmpty(); };
    hooks.isUnlocked = [&settings] { return settings.isUnlocked(); };
    hooks.clearUnlocked = [&settings] { settings.setUnlocked(false); };
    hooks.storesInitialized = [&settings] { return settings.otherStatesInitialized(); };
    hooks.logoutAndMessage = [&steps, &settings](bool disposeStores, const QString& message) {
        spawn(nullptr, logoutAndMessage(settings, steps, disposeStores, message),
              "the logout with a message");
    };
    hooks.incorrectApiVersion = [&redirects] { redirects.incorrectApiVersion(); };
    hooks.doRedirect = [&redirects] { redirects.doRedirect(); };
    hooks.lastRootRouteName = [&observer] { return observer.lastRouteName(); };
    hooks.pushRoot = [&router](const QString& name, const QVariant& extra) {
        spawn(&router, pushDropped(router.pushNamed(name, {}, {}, extra)), "a root page pushed");
    };
    hooks.replaceRoot = [&router](const QString& name, const QVariant& extra) {
        spawn(&router, pushDropped(router.pushReplacementNamed(name, {}, {}, extra)), "a root page replaced");
    };
    hooks.addConnectionRetry = [&connection](ConnectionRetry retry) {
        connection.addCallback(std::move(retry));
    };
    hooks.showSnackBar = [&registry](const QString& text, std::optional<char32_t> icon,
                                     std::function<void()> action) {
        ZanthModals* modals = registry.find<ZanthModals>();
        if (!modals)
            return;
        ZanthModals::SnackBarOptions options;
        options.delay = SnackbarDuration::debugMode;
        options.iconData = icon;
        options.onPressed = std::move(action);
        modals->showZanthSnackBar(text, options);
    };
    hooks.showStorageFileDialog = [&registry](const StorageFileException& failure) {
        if (ZanthModals* modals = registry.find<ZanthModals>())
            spawn(modals, pushDropped(showStorageFileDialog(*modals, registry.get<KitContext>(), failure)),
                  "the upload failure dialog");
    };
    hooks.openTap = [&registry](const NotificationPayload& tap) { openTappedNotification(registry, tap); };
    hooks.report = [](const QString& error) { CrashReporter::instance().captureException(error); };
    m_renderer = new AppMessageRenderer(std::move(hooks), EventBus::instance(), this);

    // A tap kept while locked opens once the unlock has sent the user on.
    connect(&redirects, &RedirectState::redirectRequested, m_renderer, [this, &settings] {
        if (settings.isUnlocked() && m_renderer->pendingTap())
            m_renderer->replayPendingTapLater();
    });
    connect(&router, &ZanthRouter::pagesChanged, m_renderer, [this, &settings] {
        if (settings.isUnlocked() && m_renderer->pendingTap())
            m_renderer->replayPendingTapLater();
    });
}

void MyApp::wireLifecycle(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    AppLifecycle::Hooks hooks;
    RedirectState& redirects = registry.get<RedirectState>();
    BlurAppState& blur = registry.get<BlurAppState>();
    hooks.tellRedirects = [&redirects](Qt::ApplicationState state) { redirects.setAppLifecycleState(state); };
    hooks.setBlur = [&blur](bool on) { blur.set(on); };
    hooks.isPinStored = [&settings] { return !settings.pinCode().isEmpty(); };
    hooks.useBiometricAuth = [&settings] { return settings.useBiometricAuth(); };
    hooks.lock = [] { EventBus::instance().post(SecureAppEvent()); };
    QPointer<AppMessageRenderer> renderer = m_renderer;
    hooks.hasPendingTap = [renderer] { return renderer && renderer->pendingTap(); };
    hooks.replayTap = [renderer] {
        if (!renderer)
            return;
        if (auto tap = renderer->pendingTap()) {
            renderer->setPendingTap(nullptr);
            EventBus::instance().post(FcmTapEvent(std::move(tap)));
        }
    };
    hooks.pauseSync = [&registry] {
        if (registry.isReady<messenger::MessengerState>())
            registry.get<messenger::MessengerState>().pauseSync();
    };
    hooks.resumeSync = [&registry] {
        if (registry.isReady<messenger::MessengerState>())
            registry.get<messenger::MessengerState>().resumeSync();
    };
    if (const auto* steps = registry.find<StartUpSteps>()) {
        hooks.refreshHomeEvents = steps->refreshHomeEvents;
        hooks.refreshMail = steps->refreshMail;
    }
    m_lifecycle = new AppLifecycle(std::move(hooks), this);
#ifdef Q_OS_LINUX
    followSystemSleep(*m_lifecycle, QDBusConnection::systemBus());
#endif
    if (qApp)
        connect(qApp, &QGuiApplication::applicationStateChanged, m_lifecycle,
                &AppLifecycle::applicationStateChanged);
}

bool MyApp::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // Start-up's end as a person sees it; the start-up benchmark waits for this line.
        if (!m_firstPaintLogged && m_content && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_content || m_content->isAncestorOf(widget)) {
                m_firstPaintLogged = true;
                const ZanthRouter* router = m_registry ? m_registry->find<ZanthRouter>() : nullptr;
                qCInfo(lcRoot).noquote()
                    << "first page painted at" << (router ? router->location() : QString());
            }
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::DragMove:
        if (m_registry) {
            if (auto* status = m_registry->find<WindowStatusState>())
                status->upLastUserActivityTime();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MyApp::layoutLayers() {
    for (QWidget* layer :
         std::initializer_list<QWidget*>{m_loading, m_content, m_update, m_callOverlay, m_blur}) {
        if (layer)
            layer->setGeometry(rect());
    }
    // Bottom to top: the pages (or the update page), the call screen, dialogs, the blur.
    if (m_callOverlay)
        m_callOverlay->raise();
    if (m_overlay)
        m_overlay->raise();
    if (m_blur)
        m_blur->raise();
    // The outdated version's notice covers the dialogs and snack bars as well: nothing is left to do.
    if (m_update && !m_update->isHidden())
        m_update->raise();
}

void MyApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

} // namespace zanth
