// The messenger's home column in the states a user meets before or instead of the room list: the
// skeleton of a first sync that has not answered, the error of a server that cannot say who the user is, the greeting of
// an account without rooms, and the menu of a VIP user. Each is the whole program over a world
// or a stand script of its own.

#include "program_at_stand.h"
#include "screens_paths.h"
#include "shots.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <stdexcept>

using namespace zanth;
using zanth::messenger::MessengerPage;

namespace screens {

namespace {

const QString kIvanLogin = QStringLiteral("ivan.petrov@go.lumo.test");

// The showcase world with a change of the shot's, loaded before ivan.petrov signs in; scripts
// queued on the stand before the sign-in answer the messenger's requests their way.
class HomeStateProgram : public ProgramAtStand {
public:
    HomeStateProgram(ScreensEnv& env, const std::function<void(QJsonObject&)>& adjustWorld,
                     const QList<QJsonObject>& scripts)
        : ProgramAtStand(env) {
        QFile file(QString::fromUtf8(screens_paths::showcaseWorld()));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("screens: no showcase world");
        QJsonObject world = QJsonDocument::fromJson(file.readAll()).object();
        if (adjustWorld)
            adjustWorld(world);
        stand().control("PUT", QStringLiteral("/_stand/homeserver/world"), QJsonDocument(world).toJson());
        for (const QJsonObject& script : scripts)
            stand().control("POST", QStringLiteral("/_stand/script"), QJsonDocument(script).toJson());
        signedInAndUnlocked();
    }

    messenger::MessengerState& state() { return ServiceRegistry::instance().get<messenger::MessengerState>(); }

    // The column once it shows that body, given a moment for its pictures.
    QImage shotOf(QSize size, MessengerPage::Body body) {
        setWidth(size.width());
        MessengerPage* page = waitFor<MessengerPage>();
        if (!page)
            throw std::runtime_error("screens: no messenger page in the column");
        if (!settleUntil([page, body] { return page->body() == body; })) {
            QStringList titles;
            for (const messenger::RoomPtr& room : state().joinedRooms())
                titles << (room ? room->title() : QStringLiteral("?"));
            throw std::runtime_error("screens: the messenger page shows body " + std::to_string(int(page->body())) +
                                     ", not " + std::to_string(int(body)) + "; rooms: " +
                                     titles.join(QStringLiteral(", ")).toStdString());
        }
        settle(600);
        return grab();
    }
};

QJsonObject syncScript(QJsonObject reply) {
    reply.insert(QStringLiteral("path"), QStringLiteral("/_matrix/client/{version}/sync"));
    reply.insert(QStringLiteral("times"), 0);
    return reply;
}

// The first sync never answers while the shot is taken.
class SyncHangsProgram : public HomeStateProgram {
public:
    explicit SyncHangsProgram(ScreensEnv& env)
        : HomeStateProgram(env, {}, {syncScript({{QStringLiteral("fault"), QStringLiteral("hang")}})}) {}
};

// The server cannot say who the user is, so the messenger never loads its rooms.
class WhoAmIFailsProgram : public HomeStateProgram {
public:
    explicit WhoAmIFailsProgram(ScreensEnv& env)
        : HomeStateProgram(env, {},
                           {QJsonObject{{QStringLiteral("path"), QStringLiteral("/_matrix/client/{version}/account/whoami")},
                                        {QStringLiteral("times"), 0},
                                        {QStringLiteral("status"), 500},
                                        {QStringLiteral("json"),
                                         QJsonObject{{QStringLiteral("errcode"), QStringLiteral("M_UNKNOWN")},
                                                     {QStringLiteral("error"),
                                                      QStringLiteral("Сервер временно недоступен")}}}}}) {}
};

// The server's syncs carry no room at all (the stand would give every account its saved-messages
// room), each after a second, as a long poll with nothing new would.
class NoRoomsProgram : public HomeStateProgram {
public:
    explicit NoRoomsProgram(ScreensEnv& env)
        : HomeStateProgram(
              env, {},
              {syncScript({{QStringLiteral("delayMs"), 1000},
                           {QStringLiteral("json"),
                            QJsonObject{{QStringLiteral("next_batch"), QStringLiteral("s_nothing")},
                                        {QStringLiteral("rooms"),
                                         QJsonObject{{QStringLiteral("join"), QJsonObject{}},
                                                     {QStringLiteral("invite"), QJsonObject{}},
                                                     {QStringLiteral("leave"), QJsonObject{}}}}}}})}) {}
};

// ivan.petrov is a VIP user.
class VipProgram : public HomeStateProgram {
public:
    explicit VipProgram(ScreensEnv& env)
        : HomeStateProgram(
              env,
              [](QJsonObject& world) {
                  QJsonArray users = world.value(QStringLiteral("users")).toArray();
                  for (int i = 0; i < users.size(); ++i) {
                      QJsonObject user = users.at(i).toObject();
                      if (user.value(QStringLiteral("login")).toString() == kIvanLogin) {
                          user.insert(QStringLiteral("userType"), QStringLiteral("VIP"));
                          users.replace(i, user);
                      }
                  }
                  world.insert(QStringLiteral("users"), users);
              },
              {}) {}
};

} // namespace

void addMessengerStateShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("messenger_skeleton"), QStringLiteral("Мессенджер: первая загрузка"), kWide,
                  [&env](QSize size) {
                      return env.use<SyncHangsProgram>().shotOf(size, MessengerPage::Body::skeleton);
                  }});
    shots.append({QStringLiteral("messenger_error"), QStringLiteral("Мессенджер: ошибка загрузки"), kWide,
                  [&env](QSize size) { return env.use<WhoAmIFailsProgram>().shotOf(size, MessengerPage::Body::error); }});
    shots.append({QStringLiteral("messenger_empty"), QStringLiteral("Мессенджер: нет чатов"), kWide,
                  [&env](QSize size) { return env.use<NoRoomsProgram>().shotOf(size, MessengerPage::Body::empty); }});
    shots.append({QStringLiteral("messenger_menu_vip"), QStringLiteral("Мессенджер: меню VIP"), kWide,
                  [&env](QSize size) {
                      VipProgram& program = env.use<VipProgram>();
                      MessengerPage* page = nullptr;
                      program.setWidth(size.width());
                      settleUntil([&] {
                          page = program.waitFor<MessengerPage>();
                          return page && program.state().isUserVip() &&
                                 (page->body() == MessengerPage::Body::folders ||
                                  page->body() == MessengerPage::Body::list);
                      });
                      if (!program.state().isUserVip())
                          throw std::runtime_error("screens: the user is no VIP");
                      if (!program.state().isMenuOpened())
                          program.state().toggleMenuOpened();
                      settle(600);
                      QImage image = program.grab();
                      program.state().closeMenu();
                      settle(300);
                      return image;
                  }});
}

const ShotsArea kMessengerStateShotsArea(QStringLiteral("messenger_state"), addMessengerStateShots, 80);

} // namespace screens
