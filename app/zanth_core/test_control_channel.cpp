/*
 * Answers one-line JSON commands on a local socket: they start a call, feed in a call invitation,
 * click a button, announce another network kind or read the call state. openFromEnvironment opens
 * the channel only when its environment variable is set, first resolving the path and then
 * listening. A complete line goes through answer, which picks the handler, and one JSON line with
 * an "ok" field goes back. Call and push reply once their coroutine is spawned, so what came of
 * them has to be read with the state command. The channel keeps no call state of its own and looks
 * the service up again for each command.
 */
#include "test_control_channel.h"

#include "engine_web_rtc.h"

#include "zanth_common/services/platform/connectivity.h"
#include "zanth_common/services/platform/web_rtc_service.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/pages/voip/calling_page.h"
#include "zanth_messenger/pages/voip/pip_view.h"
#include "zanth_messenger/voip/call_platform.h"
#include "zanth_messenger/voip/call_session.h"
#include "zanth_messenger/voip/voip.h"
#include "zanth_messenger/voip/voip_service.h"

#include <boost/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcTestControl, "lumo.testcontrol")

namespace bj = boost::json;
using namespace messenger::voip;

// Serializing escapes line breaks inside strings, so the added newline is the only one and a
// client can read replies line by line.
QByteArray reply(bj::object object) {
    return QByteArray::fromStdString(bj::serialize(object)) + '\n';
}

QByteArray failure(const char* why) {
    return reply(bj::object{{"ok", false}, {"error", why}});
}

const char* stateName(CallState state) {
    switch (state) {
    case CallState::fledgling: return "fledgling";
    case CallState::inviteSent: return "inviteSent";
    case CallState::createOffer: return "createOffer";
    case CallState::createAnswer: return "createAnswer";
    case CallState::connecting: return "connecting";
    case CallState::connected: return "connected";
    case CallState::ringing: return "ringing";
    case CallState::ended: return "ended";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers
    // that warn about unhandled cases can point out a newly added state.
    return "unknown";
}

// Dereferences page.content() at once, so the caller must have checked it, as answerState does.
bj::object callViewState(messenger::CallingPage& page) {
    const auto view = page.content()->primaryView();
    bj::object state{{"spinner", view.spinner},         {"hold", view.hold},
                     {"placeholder", view.placeholder}, {"picture", view.picture},
                     {"frames", view.frames},           {"local", view.localStream},
                     {"paints", page.content()->paints()},
                     {"floating", page.pipView() && page.pipView()->isFloating()}};
    // Where a click reaches the floating window, on the screen.
    if (const auto* pip = page.pipView(); pip && pip->isFloating() && !pip->isAnimating()) {
        // The key is present only while the window floats at rest, because a point taken during an
        // animation could be out of date when the click comes. The centre is rounded to whole
        // pixels before it is mapped to the screen.
        const QPoint at = pip->mapToGlobal(pip->windowRect().center().toPoint());
        state["floatingAt"] = bj::array{at.x(), at.y()};
    }
    return state;
}

bj::object callSessionState(CallSession& session) {
    bj::object call{{"callId", json::fromQString(session.callId())},
                    {"state", stateName(session.state())},
                    {"talkSeconds", session.talkDuration().count()},
                    {"video", !session.isVoiceOnly()},
                    {"outgoing", session.isOutgoing()},
                    {"localHold", session.localHold()},
                    {"microphoneMuted", session.isMicrophoneMuted()}};
    bj::array streams;
    for (const auto& wrapper : session.streams()) {
        // A stream without a renderer still gets its entry, with zero frames and a 0 by 0 size, so
        // the array has one entry per stream.
        VideoRenderer* renderer = wrapper->renderer();
        streams.push_back(bj::object{{"local", wrapper->isLocal()},
                                     {"purpose", json::fromQString(wrapper->purpose())},
                                     {"audioMuted", wrapper->isAudioMuted()},
                                     {"videoMuted", wrapper->isVideoMuted()},
                                     {"frames", renderer ? renderer->frameCount() : 0},
                                     {"width", renderer ? renderer->videoWidth() : 0},
                                     {"height", renderer ? renderer->videoHeight() : 0}});
    }
    call["streams"] = std::move(streams);
    if (session.peerConnection()) {
        // Without a peer connection or a reading the "audio" key is left out, so a client can tell
        // "nothing measured" from a measured silence.
        if (const auto heard = EngineWebRtc::receivedAudio(*session.peerConnection())) {
            call["audio"] =
                bj::object{{"rmsDb", heard->rmsDb}, {"frequency", heard->frequency}, {"buffers", heard->buffers}};
        }
    }
    return call;
}

} // namespace

// An empty result means refusal, with the reason in *why; `why` is written without a check and
// must not be null.
QString TestControlChannel::socketPath(const QString& name, QString* why) {
    // With no slash and no dot entry, the name can only denote a direct child of the runtime
    // folder: under /run/user/1000, "ctl" gives /run/user/1000/ctl, while "../ctl" is refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        *why = QStringLiteral("the socket's name is not a plain file name");
        return {};
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        *why = QStringLiteral("XDG_RUNTIME_DIR is not set");
        return {};
    }
    struct stat folder {};
    // lstat describes a symbolic link itself instead of its target, so a path that names a link
    // fails the folder test.
    if (::lstat(runtime.constData(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        *why = QStringLiteral("the runtime folder does not exist");
        return {};
    }
    // The mask keeps just the permission bits: a st_mode of 040700 gives 0700 and passes, 040750
    // gives 0750 and is refused.
    if (folder.st_uid != ::getuid() || (folder.st_mode & 0777) != 0700) {
        *why = QStringLiteral("the runtime folder is not the user's own with mode 0700");
        return {};
    }
    return QDir(QString::fromLocal8Bit(runtime)).filePath(name);
}

// Null has two meanings: an unset or empty variable, which is not logged, or a failed step, which
// is logged with its reason. An empty livePipelines is allowed; the state reply then has no
// "pipelines".
TestControlChannel* TestControlChannel::openFromEnvironment(ServiceRegistry& registry,
                                                            std::function<int()> livePipelines, QObject* parent) {
    const QString name = qEnvironmentVariable(kVariable);
    if (name.isEmpty())
        return nullptr;
    QString why;
    const QString path = socketPath(name, &why);
    if (path.isEmpty()) {
        qCWarning(lcTestControl).noquote() << "no test control socket:" << why;
        return nullptr;
    }
    auto* channel = new TestControlChannel(registry, parent);
    channel->setLivePipelines(std::move(livePipelines));
    if (!channel->listen(path, &why)) {
        qCWarning(lcTestControl).noquote() << "no test control socket:" << why;
        // Deleted here, since the parent would otherwise keep the useless channel for as long as
        // it lives itself.
        delete channel;
        return nullptr;
    }
    qCInfo(lcTestControl).noquote() << "test control on" << path;
    return channel;
}

TestControlChannel::TestControlChannel(ServiceRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Drains the queue, so clients that are already waiting together are all taken in one go.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            // The server owns its sockets as children; without this, closed ones would pile up
            // until the server is destroyed.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A partial line stays buffered until its newline arrives, and two commands that
            // arrive together are both answered, in order. With the socket as context, the handler
            // goes away with it.
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                while (socket->canReadLine())
                    socket->write(answer(socket->readLine().trimmed()));
            });
        }
    });
}

bool TestControlChannel::listen(const QString& path, QString* why) {
    // A stale socket of an earlier run; the folder is the user's own, so nobody else put it there.
    if (QFileInfo(path).exists())
        QFile::remove(path);
    // Has to come before listen, as the option takes effect when the socket is created.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        *why = m_server.errorString();
        return false;
    }
    // If the mode cannot be set, the server is closed again, so a successful return implies mode
    // 0600. m_path is assigned only after that.
    if (::chmod(QFile::encodeName(path).constData(), 0600) != 0) {
        *why = QStringLiteral("the socket's mode cannot be set");
        m_server.close();
        return false;
    }
    m_path = path;
    return true;
}

QByteArray TestControlChannel::answer(const QByteArray& line) {
    boost::system::error_code error;
    // The error_code overload reports malformed text instead of throwing. An empty line fails to
    // parse and "[]" parses to an array; both get the same reply.
    bj::value parsed = bj::parse(std::string_view(line.constData(), std::size_t(line.size())), error);
    if (error || !parsed.is_object())
        return failure("a command is one JSON object per line");
    const bj::object& command = parsed.as_object();
    const bj::value* name = command.if_contains("command");
    if (!name || !name->is_string())
        return failure("no command");
    const std::string_view what = name->get_string();
    // Null when the service is not registered; it is handed on unchecked, and each handler that
    // takes it must test it.
    auto* service = m_registry.find<VoipService>();
    if (what == "call")
        return answerCall(service, command);
    if (what == "push")
        return answerPush(service, command);
    if (what == "press")
        return answerPress(command);
    if (what == "network")
        return answerNetwork(service);
    if (what == "state")
        return answerState(service);
    return failure("unknown command");
}

QByteArray TestControlChannel::answerCall(VoipService* service, const bj::object& command) {
    const bj::value* room = command.if_contains("roomId");
    if (!service || !room || !room->is_string())
        return failure("call needs the call service and a roomId");
    const bj::value* video = command.if_contains("video");
    // Only a JSON true selects video: a missing key, false or the string "true" all give a voice
    // call.
    const CallType type = video && video->is_bool() && video->get_bool() ? CallType::video : CallType::voice;
    // The coroutine may outlive this function, so it holds a guarded pointer and ends quietly if
    // the service has gone before its body runs.
    QPointer<VoipService> alive(service);
    spawn(
        service,
        [alive, roomId = json::toQString(room->get_string()), type]() -> QCoro::Task<void> {
            if (!alive)
                co_return;
            auto calling = alive->handleOutgoingCall(roomId, type);
            co_await std::move(calling);
        },
        "TestControlChannel::call");
    return reply(bj::object{{"ok", true}});
}

QByteArray TestControlChannel::answerPush(VoipService* service, const bj::object& command) {
    const bj::value* data = command.if_contains("data");
    if (!service || !data || !data->is_object())
        return failure("push needs the call service and a data object");
    QPointer<VoipService> alive(service);
    // The data object is copied into the lambda, because the parsed command it points into is
    // destroyed when answer returns.
    spawn(
        service,
        [alive, data = data->as_object()]() -> QCoro::Task<void> {
            if (!alive)
                co_return;
            auto handling = alive->onCallInvite(data);
            co_await std::move(handling);
        },
        "TestControlChannel::push");
    return reply(bj::object{{"ok", true}});
}

QByteArray TestControlChannel::answerPress(const bj::object& command) {
    const bj::value* objectName = command.if_contains("objectName");
    if (!objectName || !objectName->is_string())
        return failure("press needs an objectName");
    const QString wanted = json::toQString(objectName->get_string());
    // Searches the widgets of all windows in no promised order and clicks the first match, so an
    // object name shared by two visible, enabled buttons is ambiguous.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->objectName() == wanted && button->isVisible() && button->isEnabled()) {
            // click() runs directly connected slots before it returns, so their effects precede
            // the reply. Those slots may delete widgets still in the list, hence the return
            // without looking further.
            button->click();
            return reply(bj::object{{"ok", true}});
        }
    }
    return failure("no visible button of that name");
}

QByteArray TestControlChannel::answerNetwork(VoipService* service) {
    VoipPlugin* plugin = service ? service->plugin() : nullptr;
    CallPlatform* platform = service ? service->platform() : nullptr;
    Connectivity* connectivity = platform ? platform->connectivity() : nullptr;
    if (!plugin || !connectivity)
        return failure("network needs a signed-in call service and its connectivity");
    // Picks a kind that differs from the plugin's last one, so the announcement is a change for
    // it: ethernet gives wifi, and anything else, wifi included, gives ethernet.
    const ConnectivityKind next = plugin->lastConnectivity() == ConnectivityKind::ethernet ? ConnectivityKind::wifi
                                                                                         : ConnectivityKind::ethernet;
    // Only the signal is emitted, on the connectivity object's behalf; the machine's real network
    // stays as it is.
    Q_EMIT connectivity->changed(next);
    return reply(bj::object{{"ok", true}, {"kind", next == ConnectivityKind::wifi ? "wifi" : "ethernet"}});
}

// Works without a service, screen or settings: "ok" stays true, and the parts that cannot be read
// are left out or null.
QByteArray TestControlChannel::answerState(VoipService* service) {
    bj::object state{{"ok", true}, {"screen", messenger::VoipOverlay::shown() != nullptr}};
    if (auto* settings = m_registry.find<Settings>())
        state["callsLog"] = settings->callLogEntries().size();
    // Calling an empty std::function would throw, hence the test.
    if (m_livePipelines)
        state["pipelines"] = m_livePipelines();
    if (messenger::CallingPage* page = messenger::VoipOverlay::shown(); page && page->content())
        state["view"] = callViewState(*page);
    VoipPlugin* plugin = service ? service->plugin() : nullptr;
    // The shared pointer keeps the session alive while its snapshot is built.
    std::shared_ptr<CallSession> session = plugin ? plugin->voip().lastSession() : nullptr;
    // The "call" key is always present, and null stands for no session, so a client can poll it
    // without testing for the key.
    state["call"] = session ? bj::value(callSessionState(*session)) : bj::value(nullptr);
    return reply(std::move(state));
}

} // namespace zanth
