#include "zanth_router.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"

#include <QCoroSignal>

Q_LOGGING_CATEGORY(lcRouter, "lumo.router")

namespace zanth {

// The result of one pushed page; emitted once, when the page goes.
class PushCompletion : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return m_done; }
    void complete(const QVariant& result) {
        if (m_done)
            return;
        m_done = true;
        m_result = result;
        Q_EMIT done();
    }
    QVariant result() const { return m_result; }
Q_SIGNALS:
    void done();

private:
    bool m_done = false;
    QVariant m_result;
};

namespace {

const QString kErrorPage = QStringLiteral("error_page");

// The open room and its details are recognised by the room's own id, its ":" as the server
// writes it, whatever form the location gave it.
QVariantMap argumentsOf(const QString& name, const QMap<QString, QString>& pathParameters) {
    if (name == QLatin1String("room_page") || name == QLatin1String("room_details_page"))
        return {{QStringLiteral("roomId"), helpers::roomIdDecode(pathParameters.value(QStringLiteral("roomId")))}};
    return {};
}

} // namespace

ZanthRouter::ZanthRouter(RouteTable table, QObject* parent)
    : NavigationLocation(parent), m_table(std::move(table)) {}

ZanthRouter::~ZanthRouter() {
    // A caller still waiting for a page gets null rather than waiting for ever.
    completeAll(std::exchange(m_completions, {}), {});
}

void ZanthRouter::start(const QString& location) {
    m_declared = resolve(location, {});
    changed(Change::go);
}

MatchList ZanthRouter::resolve(const QString& location, const QVariant& extra) const {
    QString current = location.isEmpty() ? QStringLiteral("/") : location;
    for (int redirects = 0;; ++redirects) {
        qCInfo(lcRouter).noquote() << "location" << current;
        MatchList list;
        list.location = current;
        list.extra = extra;
        QString path;
        QString query;
        splitLocation(current, &path, &query);
        const auto match = m_table.match(path);
        if (!match) {
            list.isError = true;
            return list;
        }
        list.routes = match->routes;
        list.matchedLocations = match->matchedLocations;
        list.pathParameters = match->pathParameters;
        std::optional<QString> next;
        for (int i = 0; i < list.routes.size() && !next; ++i) {
            const RouteDef& def = m_table.at(list.routes.at(i));
            if (!def.redirect)
                continue;
            RouterState state;
            state.location = current;
            state.path = path;
            state.pathParameters = list.pathParameters;
            state.queryParameters = parseQuery(query);
            state.extra = extra;
            state.name = def.name;
            state.matchedLocation = list.matchedLocations.at(i);
            state.fullPath = def.fullPath;
            const std::optional<QString> to = def.redirect(state);
            if (to && *to != current)
                next = to;
        }
        if (!next)
            return list;
        if (redirects + 1 > kMaxRedirects) {
            qCWarning(lcRouter).noquote() << "too many redirects at" << current;
            MatchList error;
            error.location = current;
            error.isError = true;
            return error;
        }
        current = *next;
    }
}

QUrl ZanthRouter::uri() const {
    RouterState state;
    state.location = location();
    return state.uri();
}

QString ZanthRouter::location() const {
    return m_pushed.isEmpty() ? m_declared.location : m_pushed.constLast().location;
}

bool ZanthRouter::isCurrentRoute(const QString& name) const {
    if (m_pushed.isEmpty())
        return false;
    const MatchList& top = m_pushed.constLast();
    if (top.isError || top.routes.isEmpty())
        return false;
    const RouteDef& def = m_table.at(top.routes.constLast());
    return !def.isShell && def.name == name;
}

bool ZanthRouter::canPop() const {
    if (!m_pushed.isEmpty())
        return true;
    int pages = 0;
    for (const int index : m_declared.routes)
        if (!m_table.at(index).isShell && m_table.at(index).page != PageType::none)
            ++pages;
    return pages > 1;
}

bool ZanthRouter::isRecording() const {
    return m_guard.isRecording && m_guard.isRecording();
}

void ZanthRouter::go(const QString& location, const QVariant& extra) {
    if (!isRecording()) {
        plainGo(location, extra);
        return;
    }
    const QPointer<ZanthRouter> self(this);
    askThenRun([self, location, extra] {
        if (self)
            self->plainGo(location, extra);
    });
}

// go and pop do not wait for the answer.
void ZanthRouter::askThenRun(std::function<void()> run) {
    spawn(
        this,
        [this, run = std::move(run)]() -> QCoro::Task<void> {
            auto asking = showRecordingConfirmationDialog([run]() -> QCoro::Task<QVariant> {
                run();
                co_return QVariant();
            });
            co_await std::move(asking);
        },
        "ZanthRouter: the recording confirmation");
}

QCoro::Task<QVariant> ZanthRouter::push(const QString& location, const QVariant& extra) {
    return guardedPush(location, extra, PushKind::push);
}

QCoro::Task<QVariant> ZanthRouter::pushReplacement(const QString& location, const QVariant& extra) {
    return guardedPush(location, extra, PushKind::pushReplacement);
}

QCoro::Task<QVariant> ZanthRouter::replace(const QString& location, const QVariant& extra) {
    return guardedPush(location, extra, PushKind::replace);
}

QCoro::Task<QVariant> ZanthRouter::guardedPush(QString location, QVariant extra, PushKind kind) {
    if (!isRecording()) {
        auto pushing = plainPush(std::move(location), std::move(extra), kind);
        co_return co_await std::move(pushing);
    }
    const QPointer<ZanthRouter> self(this);
    auto asking = showRecordingConfirmationDialog([self, location, extra, kind]() -> QCoro::Task<QVariant> {
        if (!self)
            co_return QVariant();
        auto pushing = self->plainPush(location, extra, kind);
        co_return co_await std::move(pushing);
    });
    co_return co_await std::move(asking);
}

void ZanthRouter::pop(const QVariant& result) {
    if (!isRecording()) {
        plainPop(result);
        return;
    }
    const QPointer<ZanthRouter> self(this);
    askThenRun([self, result] {
        if (self)
            self->plainPop(result);
    });
}

void ZanthRouter::goNamed(const QString& name, const QMap<QString, QString>& pathParameters,
                          const QMap<QString, QString>& queryParameters, const QVariant& extra) {
    go(namedLocation(name, pathParameters, queryParameters), extra);
}

QCoro::Task<QVariant> ZanthRouter::pushNamed(const QString& name,
                                             const QMap<QString, QString>& pathParameters,
                                             const QMap<QString, QString>& queryParameters,
                                             const QVariant& extra) {
    // The location is built before the task starts, so an unknown name reaches the caller at once.
    return push(namedLocation(name, pathParameters, queryParameters), extra);
}

QCoro::Task<QVariant> ZanthRouter::pushReplacementNamed(const QString& name,
                                                        const QMap<QString, QString>& pathParameters,
                                                        const QMap<QString, QString>& queryParameters,
                                                        const QVariant& extra) {
    return pushReplacement(namedLocation(name, pathParameters, queryParameters), extra);
}

QString ZanthRouter::namedLocation(const QString& name, const QMap<QString, QString>& pathParameters,
                                   const QMap<QString, QString>& queryParameters) const {
    return m_table.namedLocation(name, pathParameters, queryParameters);
}

QCoro::Task<QVariant>
ZanthRouter::showRecordingConfirmationDialog(std::function<QCoro::Task<QVariant>()> action) {
    if (!m_guard.confirm)
        co_return QVariant();
    const QPointer<ZanthRouter> self(this);
    auto asking = m_guard.confirm();
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != std::optional<bool>(true))
        co_return QVariant();
    if (m_guard.discardRecording)
        m_guard.discardRecording();
    auto running = action();
    co_return co_await std::move(running);
}

void ZanthRouter::plainGo(const QString& location, const QVariant& extra) {
    MatchList next = resolve(location, extra);
    auto dropped = std::exchange(m_completions, {});
    m_pushed.clear();
    m_declared = std::move(next);
    changed(Change::go);
    completeAll(std::move(dropped), {});
}

QCoro::Task<QVariant> ZanthRouter::plainPush(QString location, QVariant extra, PushKind kind) {
    MatchList entry = resolve(location, extra);
    QList<std::shared_ptr<PushCompletion>> replaced;
    QString key;
    if (kind != PushKind::push && !m_pushed.isEmpty()) {
        // replace keeps the page's key, so the page is swapped without a transition.
        key = m_pushed.constLast().pageKey;
        m_pushed.removeLast();
        replaced << m_completions.takeLast();
    }
    if (kind != PushKind::replace || key.isEmpty())
        key = entry.location + QStringLiteral("-p") + QString::number(++m_pushCount);
    entry.pageKey = key;
    m_pushed << std::move(entry);
    auto completion = std::make_shared<PushCompletion>();
    m_completions << completion;
    changed(kind == PushKind::push ? Change::push : Change::replace);
    completeAll(std::move(replaced), {});
    if (!completion->isDone()) {
        auto waiting = qCoro(completion.get(), &PushCompletion::done);
        co_await std::move(waiting);
    }
    co_return completion->result();
}

void ZanthRouter::plainPop(const QVariant& result) {
    if (!m_pushed.isEmpty()) {
        m_pushed.removeLast();
        auto completion = m_completions.takeLast();
        changed(Change::pop);
        completion->complete(result);
        return;
    }
    // The declared location loses its last page: back to the location of the page before it.
    for (int i = static_cast<int>(m_declared.routes.size()) - 2; i >= 0; --i) {
        const RouteDef& def = m_table.at(m_declared.routes.at(i));
        if (def.isShell || def.page == PageType::none)
            continue;
        MatchList parent = m_declared;
        parent.routes = m_declared.routes.mid(0, i + 1);
        parent.matchedLocations = m_declared.matchedLocations.mid(0, i + 1);
        parent.location = m_declared.matchedLocations.at(i);
        parent.extra = {};
        QMap<QString, QString> kept;
        for (const QString& segment : def.fullPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            if (segment.startsWith(QLatin1Char(':')))
                kept.insert(segment.mid(1), m_declared.pathParameters.value(segment.mid(1)));
        parent.pathParameters = kept;
        m_declared = parent;
        changed(Change::pop);
        return;
    }
}

void ZanthRouter::popNavigator(NavigatorKind navigator, const QVariant& result) {
    if (!m_pushed.isEmpty()) {
        const MatchList& top = m_pushed.constLast();
        const bool onIt = top.isError ? navigator == NavigatorKind::root
                                      : m_table.at(top.routes.constLast()).navigator == navigator;
        if (onIt) {
            plainPop(result);
            return;
        }
    }
    if (!m_declared.routes.isEmpty() && m_table.at(m_declared.routes.constLast()).navigator == navigator)
        plainPop(result);
}

void ZanthRouter::refresh() {
    const QString current = location();
    const MatchList next =
        resolve(current, m_pushed.isEmpty() ? m_declared.extra : m_pushed.constLast().extra);
    if (next.location == current &&
        next.isError == (m_pushed.isEmpty() ? m_declared.isError : m_pushed.constLast().isError))
        return;
    auto dropped = std::exchange(m_completions, {});
    m_pushed.clear();
    m_declared = next;
    changed(Change::refresh);
    completeAll(std::move(dropped), {});
}

void ZanthRouter::changed(Change change) {
    // A way back resolves nothing, so without this line the log would still name the page left.
    if (change == Change::pop)
        qCInfo(lcRouter).noquote() << "back to" << location();
    Q_EMIT pagesChanged(change);
    Q_EMIT locationChanged();
}

void ZanthRouter::completeAll(QList<std::shared_ptr<PushCompletion>> completions, const QVariant& result) {
    for (const auto& completion : completions)
        completion->complete(result);
}

RouterPage ZanthRouter::pageOf(const MatchList& list, int position, const QString& baseKey) const {
    const int index = list.routes.at(position);
    const RouteDef& def = m_table.at(index);
    RouterPage page;
    page.routeIndex = index;
    page.navigator = def.navigator;
    page.type = def.page;
    page.flags = def.flags;
    QString path;
    QString query;
    splitLocation(list.location, &path, &query);
    page.state.location = list.location;
    page.state.path = path;
    page.state.pathParameters = list.pathParameters;
    page.state.queryParameters = parseQuery(query);
    page.state.extra = list.extra;
    page.state.name = def.name;
    page.state.matchedLocation = list.matchedLocations.value(position);
    page.state.fullPath = def.fullPath;
    const QString key =
        def.rawPageKey ? baseKey : decorate(def.fixedPageKey.isEmpty() ? baseKey : def.fixedPageKey);
    page.state.pageKey = key;
    auto route = std::make_shared<ObservedRoute>();
    route->name = def.name;
    route->arguments = argumentsOf(def.name, list.pathParameters);
    route->key = key;
    route->isMaterialPage = def.page == PageType::material;
    route->showMainMenu = def.flags.showMainMenu;
    route->noTransition = def.flags.noTransition;
    page.route = route;
    return page;
}

RouterPage ZanthRouter::errorPage(const MatchList& list, const QString& baseKey) const {
    RouterPage page;
    page.isError = true;
    page.navigator = NavigatorKind::root;
    page.state.location = list.location;
    QString query;
    splitLocation(list.location, &page.state.path, &query);
    page.state.queryParameters = parseQuery(query);
    page.state.extra = list.extra;
    page.state.name = kErrorPage;
    page.state.pageKey = decorate(baseKey);
    auto route = std::make_shared<ObservedRoute>();
    route->name = kErrorPage;
    route->key = page.state.pageKey;
    page.route = route;
    return page;
}

QList<RouterPage> ZanthRouter::pages(NavigatorKind navigator) const {
    QList<RouterPage> root;
    QList<RouterPage> workspace;
    bool shellAdded = false;
    const auto addShell = [&] {
        if (shellAdded)
            return;
        shellAdded = true;
        RouterPage shell;
        shell.isShell = true;
        auto route = std::make_shared<ObservedRoute>();
        route->key = QStringLiteral("workspace-shell");
        route->isMaterialPage = false;
        shell.route = route;
        shell.state.pageKey = route->key;
        root << shell;
    };
    const auto place = [&](RouterPage page) {
        if (page.navigator == NavigatorKind::workspace) {
            addShell();
            workspace << std::move(page);
        } else {
            root << std::move(page);
        }
    };
    if (m_declared.isError) {
        root << errorPage(m_declared, m_declared.location);
    } else {
        for (int i = 0; i < m_declared.routes.size(); ++i) {
            const RouteDef& def = m_table.at(m_declared.routes.at(i));
            if (def.isShell)
                addShell();
            else if (def.page != PageType::none)
                place(pageOf(m_declared, i, m_declared.matchedLocations.at(i)));
        }
    }
    for (const MatchList& entry : m_pushed) {
        if (entry.isError) {
            root << errorPage(entry, entry.pageKey);
            continue;
        }
        for (int i = static_cast<int>(entry.routes.size()) - 1; i >= 0; --i) {
            const RouteDef& def = m_table.at(entry.routes.at(i));
            if (def.isShell || def.page == PageType::none)
                continue;
            place(pageOf(entry, i, entry.pageKey));
            break;
        }
    }
    return navigator == NavigatorKind::root ? root : workspace;
}

} // namespace zanth

#include "zanth_router.moc"
