#pragma once

#include "route_table.h"
#include "router_state.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/navigation/navigation_location.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace zanth {

// One entry of the current match list: the declared location, or a pushed one.
struct MatchList {
    QString location;
    QList<int> routes;
    QStringList matchedLocations;
    QMap<QString, QString> pathParameters;
    QVariant extra;
    // No route matched (or the redirects ran in circles): the error page.
    bool isError = false;
    // Pushed entries only: the key of their page.
    QString pageKey;
};

// One page a navigator shows.
struct RouterPage {
    ObservedRoutePtr route;
    // -1 for the error page and the shell.
    int routeIndex = -1;
    bool isShell = false;
    bool isError = false;
    RouterState state;
    NavigatorKind navigator = NavigatorKind::root;
    PageType type = PageType::material;
    PageFlags flags;
};

class PushCompletion;

// The one router: a route table, per-route redirects (parent first, at most 10 in a row), the
// declared location with pushed locations on top, and the voice-recording guard on every
// operation that leaves the screen.
class ZanthRouter : public NavigationLocation {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 10;

    struct RecordingGuard {
        std::function<bool()> isRecording;
        // Stops the recording and throws the message away.
        std::function<void()> discardRecording;
        // Asks whether to stop the recording: true, false, or none (closed by the barrier; also
        // when no root navigator can show it).
        std::function<QCoro::Task<std::optional<bool>>()> confirm;
    };
    enum class Change { go, push, pop, replace, refresh };

    explicit ZanthRouter(RouteTable table, QObject* parent = nullptr);
    ~ZanthRouter() override;

    RouteTable& routes() { return m_table; }
    const RouteTable& routes() const { return m_table; }
    void setRecordingGuard(RecordingGuard guard) { m_guard = std::move(guard); }
    // The key every page gets from its location's key; unchanged by default.
    void setPageKeyDecoration(std::function<QString(const QString&)> decorate) {
        m_decorate = std::move(decorate);
    }
    // The first location ("/" by default); runs its redirects.
    void start(const QString& location = QStringLiteral("/"));

    QUrl uri() const override;
    QString location() const;
    bool isCurrentRoute(const QString& name) const;
    bool canPop() const;
    // A voice message is being recorded: leaving the screen asks first.
    bool isRecording() const;

    // The guarded operations.
    void go(const QString& location, const QVariant& extra = {});
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {});
    QCoro::Task<QVariant> pushReplacement(const QString& location, const QVariant& extra = {});
    QCoro::Task<QVariant> replace(const QString& location, const QVariant& extra = {});
    void pop(const QVariant& result = {});
    // Named variants; an unknown name throws UnknownRouteError to the caller.
    void goNamed(const QString& name, const QMap<QString, QString>& pathParameters = {},
                 const QMap<QString, QString>& queryParameters = {}, const QVariant& extra = {});
    QCoro::Task<QVariant> pushNamed(const QString& name, const QMap<QString, QString>& pathParameters = {},
                                    const QMap<QString, QString>& queryParameters = {},
                                    const QVariant& extra = {});
    QCoro::Task<QVariant> pushReplacementNamed(const QString& name,
                                               const QMap<QString, QString>& pathParameters = {},
                                               const QMap<QString, QString>& queryParameters = {},
                                               const QVariant& extra = {});
    QString namedLocation(const QString& name, const QMap<QString, QString>& pathParameters = {},
                          const QMap<QString, QString>& queryParameters = {}) const;
    // Runs the action only after the user agreed to throw the recording away; null otherwise.
    QCoro::Task<QVariant> showRecordingConfirmationDialog(std::function<QCoro::Task<QVariant>()> action);

    // Re-runs the redirects of the current location (the redirect store's notification).
    void refresh();
    // Pops the top page of one navigator (the back handler's root pop).
    void popNavigator(NavigatorKind navigator, const QVariant& result = {});

    QList<RouterPage> pages(NavigatorKind navigator) const;
    const MatchList& declared() const { return m_declared; }
    const QList<MatchList>& pushed() const { return m_pushed; }
    // The redirects' outcome for a location, without navigating.
    MatchList resolve(const QString& location, const QVariant& extra) const;

Q_SIGNALS:
    void pagesChanged(zanth::ZanthRouter::Change change);

private:
    enum class PushKind { push, pushReplacement, replace };
    void askThenRun(std::function<void()> run);
    void plainGo(const QString& location, const QVariant& extra);
    QCoro::Task<QVariant> plainPush(QString location, QVariant extra, PushKind kind);
    QCoro::Task<QVariant> guardedPush(QString location, QVariant extra, PushKind kind);
    void plainPop(const QVariant& result);
    void changed(Change change);
    void completeAll(QList<std::shared_ptr<PushCompletion>> completions, const QVariant& result);
    RouterPage pageOf(const MatchList& list, int position, const QString& baseKey) const;
    RouterPage errorPage(const MatchList& list, const QString& baseKey) const;
    QString decorate(const QString& key) const { return m_decorate ? m_decorate(key) : key; }

    RouteTable m_table;
    RecordingGuard m_guard;
    std::function<QString(const QString&)> m_decorate;
    MatchList m_declared;
    QList<MatchList> m_pushed;
    QList<std::shared_ptr<PushCompletion>> m_completions;
    int m_pushCount = 0;
};

// The dialog that asks before a recording is thrown away.
struct RecordingConfirmationTexts {
    static QString title() { return QStringLiteral("Внимание"); }
    static QString text() {
        return QStringLiteral("Вы точно хотите прекратить запись и удалить голосовое сообщение?");
    }
    static QString confirm() { return QStringLiteral("Да"); }
    static QString cancel() { return QStringLiteral("Отмена"); }
};

} // namespace zanth
