// The messenger's home column over the stand's showcase world: the room list, the folders, the menu
// and the global search, in the whole program.

#include "program_at_stand.h"
#include "screens_paths.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/module/messenger_wiring.h"
#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/pages/channel/channel_pages.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"
#include "zanth_messenger/pages/room_picker/room_selection_page.h"
#include "zanth_messenger/pages/source/source_pages.h"
#include "zanth_messenger/stores/create_poll_state_local.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_details_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"
#include "zanth_messenger/ui/users/read_users_popup.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>
#include <tuple>

using namespace zanth;
using zanth::messenger::MessengerPage;

namespace screens {

namespace {

// The program with ivan.petrov in the showcase world, signed in, the rooms synced.
class ShowcaseProgram : public ProgramAtStand {
public:
    explicit ShowcaseProgram(ScreensEnv& env) : ProgramAtStand(env) {
        // The world is put on the stand before the sign-in, so the account meets a homeserver that
        // already holds the rooms. A file that can't be opened throws here, since every later shot
        // would only show an empty messenger.
        QFile world(QString::fromUtf8(screens_paths::showcaseWorld()));
        if (!world.open(QIODevice::ReadOnly))
            throw std::runtime_error("screens: no showcase world");
        stand().control("PUT", QStringLiteral("/_stand/homeserver/world"), world.readAll());
        signedInAndUnlocked();
    }

    // Throws when the page doesn't turn up, so callers may use the result without a null check.
    MessengerPage* page() {
        MessengerPage* page = waitFor<MessengerPage>();
        if (!page)
            throw std::runtime_error("screens: no messenger page in the column");
        return page;
    }

    // The column shows rooms (as one list or in folders) and the title is no longer a progress.
    MessengerPage* ready() {
        // Both conditions are needed: the body alone could already be a list while the title still
        // reports progress. A search or any other body doesn't count as ready, which is why a shot
        // that changes the body has to put it back before it ends.
        MessengerPage* shown = page();
        settleUntil([shown] {
            return (shown->body() == MessengerPage::Body::folders || shown->body() == MessengerPage::Body::list) &&
                   shown->title() == QStringLiteral("Мессенджер");
        });
        // Leaves time for what still changes after the body and the title have settled.
        settle(600);
        return shown;
    }

    messenger::MessengerState& state() { return ServiceRegistry::instance().get<messenger::MessengerState>(); }

    // Looks through rooms and channels together and takes the first exact match, so a channel has
    // to be asked for with the "#" its title carries. The result is never null: an unknown title
    // throws. It is returned by value, so it doesn't depend on the joined temporary list.
    messenger::RoomPtr room(const QString& title) {
        for (const messenger::RoomPtr& room : state().rooms() + state().channels())
            if (room && room->title() == title)
                return room;
        throw std::runtime_error("screens: no room " + title.toStdString());
    }

    // The program with a surface that the routine opened over it; the surface is closed afterwards.
    template <typename Surface>
    QImage grabWith(const std::function<QCoro::Task<void>(messenger::MessengerDialogsContext)>& open) {
        // The routine is started and not awaited, because the surface has to be open while the
        // picture is taken. Surface must be the class of the widget that the routine really shows:
        // it plays no part in opening or grabbing, only in finding what to close. With a wrong
        // class the surface would stay open over the shots that follow.
        const messenger::MessengerDialogsContext context =
            messenger::messengerDialogsContext(ServiceRegistry::instance());
        spawn(context.modals, open(context), "screens: a messenger surface");
        settle(900);
        QImage image = grab();
        // The surface may live in any top-level window, so all of them are searched. At most one
        // match per window is closed, the first that findChild meets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = top->findChild<Surface*>())
                modalPop(*context.kit, shown);
        settle(500);
        return image;
    }

    // The shown pop-up page of that kind, in any of the program's windows.
    template <typename Page> static Page* shownPage() {
        // Hidden pages are passed over, so one that is closed but not yet deleted isn't taken for
        // the current one. The search covers the descendants of each window and not the window
        // itself. With no visible match the result is null, and callers use that both to wait for
        // a page and to wait until it is gone.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* found : top->findChildren<Page*>())
                if (found->isVisible())
                    return found;
        return nullptr;
    }

    // The program once the pop-up page that a routine opened shows; the page is closed afterwards,
    // and gone before the next shot looks for its own.
    template <typename Page> QImage grabPage(int settleMs) {
        // The caller starts the routine first; this method only waits for its result. If the page
        // never shows, the picture is still taken, without it, and the closing step is skipped.
        settleUntil([] { return shownPage<Page>() != nullptr; });
        settle(settleMs);
        QImage image = grab();
        if (auto* page = shownPage<Page>())
            modalPop(ServiceRegistry::instance().get<KitContext>(), page);
        // Closing may take some turns of the event loop. Without this wait, a following shot that
        // looks for the same page class, as the two poll shots do, could find the old page.
        settleUntil([] { return shownPage<Page>() == nullptr; });
        return image;
    }

    // The location of a room of the world under a path of its own, found by its title.
    QString roomLocation(const QString& title, const QString& tail) {
        // Builds the path from the room's id, so the shots need to know titles only. The id is
        // encoded because Matrix room ids contain characters such as "!" and ":". For the tail
        // "/details/members" the result is "/messenger/room/", the encoded id, then
        // "/details/members"; an empty tail gives the room itself.
        for (const messenger::RoomPtr& room : state().rooms() + state().channels()) {
            if (room && room->title() == title)
                return QStringLiteral("/messenger/room/") + nav::roomIdEncode(room->id()) + tail;
        }
        // A miss usually means that the world and the titles used here have drifted apart, so the
        // error lists every title that was there to choose from.
        QStringList titles;
        for (const messenger::RoomPtr& room : state().rooms() + state().channels())
            if (room)
                titles << room->title();
        throw std::runtime_error("screens: no room " + title.toStdString() + " among " +
                                 titles.join(QStringLiteral(", ")).toStdString());
    }
};


// The room pages of the lists: the room picker and the attached-content tabs of a room by state.
namespace attached_shots {

// Photos, a piece of music, voice messages and links in the room, the photos' files stored on
// the stand; once per program.
void seedAttached(ShowcaseProgram& program, const QString& roomId) {
    // The set outlives the call. Each of the four full-tab shots asks for the same room, and only
    // the first sends anything; a second round would double every item in the tabs.
    static QSet<QString> seeded;
    if (seeded.contains(roomId))
        return;
    seeded.insert(roomId);
    const QByteArray sender = "ivan.petrov@go.lumo.test";
    // Wraps a message content into a stand request. The content is pasted in as it is, so it must
    // be a complete JSON object with its quotes already escaped. The timestamp is counted back
    // from now: 600 minutes become 36000000 ms, so that message is dated ten hours ago.
    const auto send = [&](const QByteArray& content, int minutesAgo) {
        const qint64 at = QDateTime::currentMSecsSinceEpoch() - qint64(minutesAgo) * 60000;
        program.stand().control("POST", QStringLiteral("/_stand/homeserver/send"),
                                R"({"sender": ")" + sender + R"(", "roomId": ")" + roomId.toUtf8() +
                                    R"(", "type": "m.room.message", "content": )" + content +
                                    ", \"originServerTs\": " + QByteArray::number(at) + "}");
    };
    const QColor tones[] = {QColor(70, 130, 160), QColor(200, 120, 60), QColor(90, 160, 90), QColor(150, 90, 170),
                            QColor(210, 180, 70), QColor(60, 90, 140)};
    // Fourteen pictures that can be told apart. The background, the disc and the band take tones
    // i, i + 2 and i + 4 modulo 6, so the three never share a base tone within one picture.
    // Pictures 0 and 6 have the same colours and differ by the place of the disc.
    for (int i = 0; i < 14; ++i) {
        QImage picture(480, 360, QImage::Format_RGB32);
        picture.fill(tones[i % 6]);
        {
            // The painter lives in a block of its own, because it has to finish with the image
            // before the image is saved below.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(tones[(i + 2) % 6].lighter(150));
            painter.setPen(Qt::NoPen);
            // The multiplication and the remainder come before the addition: i = 0 puts the centre
            // at 120 and i = 13 at 120 + 221 = 341. With a radius of 90 the disc then reaches from
            // 251 to 431 and stays inside the width of 480. Its lower edge, at 240, stays above
            // the band that starts at 260.
            painter.drawEllipse(QPointF(120 + i * 17 % 240, 150), 90, 90);
            painter.setBrush(tones[(i + 4) % 6].darker(130));
            painter.drawRect(0, 260, 480, 100);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // The file has to be uploaded before its message is sent, since the message refers to it
        // by the address in the reply. A reply without content_uri would leave that address empty
        // and the tile without a picture.
        const QByteArray stored = program.stand().control(
            "POST", QStringLiteral("/_stand/homeserver/media?user=%1&filename=photo%2.png").arg(QString::fromUtf8(sender)).arg(i),
            bytes);
        const QByteArray uri = QJsonDocument::fromJson(stored).object().value("content_uri").toString().toUtf8();
        // The photos are dated from 600 down to 470 minutes ago in steps of ten. The music, voice
        // and link messages below continue from 400 down to 100, so the order of sending is also
        // the order of the dates.
        send(R"({"msgtype": "m.image", "body": "photo)" + QByteArray::number(i) + R"(.png", "url": ")" + uri +
                 R"(", "info": {"w": 480, "h": 360, "size": )" + QByteArray::number(bytes.size()) +
                 R"(, "mimetype": "image/png"}})",
             600 - i * 10);
    }
    // Music travels as a message with an empty body whose tracks sit in the "extra" list, each an
    // audio content of its own. The duration is in milliseconds: 185000 is 3:05. Unlike the
    // photos, the track has no file uploaded for it; the tab is only drawn, not played.
    send(R"({"msgtype": "m.music", "body": "", "extra": [{"msgtype": "m.audio", "body": "Гимн компании.mp3", )"
         R"("filename": "Гимн компании.mp3", "url": "mxc://lumo.test/anthem", )"
         R"("info": {"duration": 185000, "size": 2900000, "mimetype": "audio/mpeg"}}]})", 400);
    // Three voice messages of 7, 18 and 29 seconds. The empty voice object is what tells them from
    // ordinary audio files, which share the same msgtype.
    for (int i = 0; i < 3; ++i)
        send(R"({"msgtype": "m.audio", "body": "Голосовое сообщение", "url": "mxc://lumo.test/voice)" +
                 QByteArray::number(i) + R"(", "info": {"duration": )" + QByteArray::number(7000 + i * 11000) +
                 R"(, "mimetype": "audio/ogg"}, "org.matrix.msc3245.voice": {}})", 300 - i * 20);
    // Links are not a message type of their own: these are plain texts with an address in the
    // body. The three cover an address at the end, one in the middle, and a long text that also
    // holds a mail address.
    send(R"({"msgtype": "m.text", "body": "План релиза: https://lumo.test/wiki/release-3-2"})", 200);
    send(R"({"msgtype": "m.text", "body": "Макеты экранов https://lumo.test/design/screens и отзывы к ним"})", 150);
    send(R"({"msgtype": "m.text", "body": "Коллеги, напоминаю: заявки на обучение принимаются до пятницы. )"
         R"(Подробности и форма заявки: https://lumo.test/learning/apply — вопросы по срокам и программе )"
         R"(курсов пишите в этот чат или на learning@lumo.test"})", 100);
    // Gives the program time to receive the new messages before a tab is opened on them.
    settle(800);
}

// The details of the room scrolled down to its tabs, the given one chosen.
QImage grabTab(ShowcaseProgram& program, const messenger::RoomPtr& room, int tab, int waitMs) {
    // The tab is chosen in the room's state before the page is opened, so the page comes up on it
    // and no click has to be imitated. The index has to follow the order of the tab arrays in
    // addMessengerShots.
    messenger::RoomState* state = program.state().getRoomState(room->id());
    state->attachedContentsState().createTabController()->setIndex(tab);
    program.router().go(program.roomLocation(room->title(), QStringLiteral("/details")));
    settle(400);
    // The scroll area is found by its object name. If that name changes, nothing fails: the block
    // is skipped and the picture shows the top of the page instead of the tabs.
    if (auto* scroll = program.find<QAbstractScrollArea>(QStringLiteral("RoomDetailsPage__scroll"))) {
        // The jump to the end is made twice, because the range can grow once the lower part of the
        // page has been laid out; the second jump uses the new maximum.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle(200);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    // The caller's wait decides which state is caught: a short one while the tab still loads, a
    // longer one once its items are in.
    settle(waitMs);
    // The tab's items came in after the first scroll and made the page longer.
    if (auto* scroll = program.find<QAbstractScrollArea>(QStringLiteral("RoomDetailsPage__scroll"))) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle(200);
    }
    QImage image = program.grab();
    // The program is shared by the shots, so it goes back to the home location, from which the
    // next shot starts.
    program.router().go(QStringLiteral("/messenger"));
    settle(300);
    return image;
}

} // namespace attached_shots

} // namespace

// Only fills the list: no program is started here. Each lambda runs later with the size it is
// handed, so it takes env by reference, which must outlive the list, and everything from the loops
// by value. Most follow one pattern: take the shared program, set the width, wait until it is
// ready, go somewhere, let it settle, grab, and go back. The way back matters as much as the grab,
// since the next shot inherits whatever is left open.
void addMessengerShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("messenger_home"), QStringLiteral("Мессенджер: папки и чаты"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      return program.grab();
                  }});
    shots.append({QStringLiteral("messenger_menu"), QStringLiteral("Мессенджер: меню"), kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      // The toggle would close a menu that is already open, so the state is asked
                      // first. Afterwards closeMenu is used, which needs no such check.
                      if (!program.state().isMenuOpened())
                          program.state().toggleMenuOpened();
                      settle(500);
                      QImage image = program.grab();
                      program.state().closeMenu();
                      settle(300);
                      return image;
                  }});
    shots.append({QStringLiteral("messenger_search"), QStringLiteral("Мессенджер: поиск"), kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      MessengerPage* page = program.ready();
                      // Setting the text is not enough here: the search is started by hand and its
                      // task kept while the body changes. The body switches before the results are
                      // complete, so a longer pause follows the wait.
                      program.state().searchController().setText(QStringLiteral("о"));
                      auto searching = program.state().search();
                      settleUntil([page] { return page->body() == MessengerPage::Body::search; });
                      settle(1500);
                      QImage image = program.grab();
                      // An empty query takes the page out of the search body. Without this,
                      // ready() in the next shot would wait for a folder or list body that doesn't
                      // come.
                      program.state().searchController().setText(QString());
                      auto clearing = program.state().search();
                      settleUntil([page] { return page->body() != MessengerPage::Body::search; });
                      return image;
                  }});
    // One shot per row, for pages that a plain location can open. The folder names inside the
    // locations are percent-encoded, because they are part of a URL.
    for (const auto& [name, label, location] :
         {std::tuple{"messenger_archive", "Мессенджер: архив", "/messenger/archive"},
          std::tuple{"messenger_invitations", "Мессенджер: приглашения", "/messenger/invitations"},
          std::tuple{"messenger_white_list", "Мессенджер: белый список", "/messenger/white_list"},
          std::tuple{"messenger_public_channels", "Мессенджер: публичные каналы", "/messenger/publics"},
          std::tuple{"messenger_available_folders", "Мессенджер: папки", "/messenger/folders"},
          std::tuple{"messenger_folder_create", "Мессенджер: новая папка", "/messenger/folders/create?name=%D0%9A%D0%B0%D0%BD%D0%B0%D0%BB%D1%8B"},
          std::tuple{"messenger_folder_edit", "Мессенджер: настройка папки", "/messenger/folders/edit/%D0%A0%D0%B0%D0%B1%D0%BE%D1%82%D0%B0"},
          std::tuple{"messenger_placeholder", "Мессенджер: чат не выбран", "/messenger"}}) {
        // Copied into a string of its own and captured by value, since the lambda runs long after
        // the loop has moved on.
        const QString at = QString::fromUtf8(location);
        shots.append({QString::fromUtf8(name), QString::fromUtf8(label), kWide, [&env, at](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          // The last row goes to "/messenger", where the program already is after
                          // ready(), so it shows the home page with no chat chosen.
                          program.router().go(at);
                          settle(1200);
                          QImage image = program.grab();
                          program.router().go(QStringLiteral("/messenger"));
                          settle(300);
                          return image;
                      }});
    }
    // The room administration pages: the details by kind, the members, the pickers and the group form.
    for (const auto& [name, label, title, tail] :
         {std::tuple{"room_details_group", "Мессенджер: сведения о группе", "Проект Альфа", "/details"},
          std::tuple{"room_details_channel", "Мессенджер: сведения о канале", "#Новости компании", "/details"},
          std::tuple{"room_members", "Мессенджер: участники", "Проект Альфа", "/details/members"},
          std::tuple{"room_moderators", "Мессенджер: модераторы", "Проект Альфа", "/details/moderators"},
          std::tuple{"picker_invite", "Мессенджер: пригласить", "Проект Альфа", "/details/invite"},
          std::tuple{"room_invite_links", "Мессенджер: ссылка-приглашение", "Проект Альфа", "/invite_links"}}) {
        // The title and the tail are stored instead of a finished location: the room's id is known
        // only once the program has synced, so the location is put together inside the lambda. A
        // title that the world lacks therefore throws when the shot runs and not when the list is
        // built.
        const QString roomTitle = QString::fromUtf8(title);
        const QString roomTail = QString::fromUtf8(tail);
        shots.append({QString::fromUtf8(name), QString::fromUtf8(label), kWide, [&env, roomTitle, roomTail](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          program.router().go(program.roomLocation(roomTitle, roomTail));
                          settle(1500);
                          QImage image = program.grab();
                          program.router().go(QStringLiteral("/messenger"));
                          settle(300);
                          return image;
                      }});
    }
    for (const auto& [name, label, location] :
         {std::tuple{"picker_create_group", "Мессенджер: участники новой группы", "/messenger/create-group-contact-selection"},
          std::tuple{"picker_send_message", "Мессенджер: написать сообщение", "/messenger/send-message-contact-selection"}}) {
        // These pickers belong to no room, so a fixed location is enough, and nobody is chosen in
        // advance.
        const QString at = QString::fromUtf8(location);
        shots.append({QString::fromUtf8(name), QString::fromUtf8(label), kWide, [&env, at](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          program.router().go(at);
                          settle(1200);
                          QImage image = program.grab();
                          program.router().go(QStringLiteral("/messenger"));
                          settle(300);
                          return image;
                      }});
    }
    // The room-link sheet and the readers popup over the rooms of the world.
    shots.append({QStringLiteral("messenger_room_link"), QStringLiteral("messenger: room link sheet"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      const messenger::RoomPtr channel = program.room(QStringLiteral("#Новости компании"));
                      // RoomLinkSheet is named here so that grabWith can find and close the sheet
                      // that showRoomLink opens. The two have to change together.
                      return program.grabWith<messenger::RoomLinkSheet>(
                          [channel](messenger::MessengerDialogsContext c) {
                              return messenger::MessengerDialogs::showRoomLink(c, channel->link(), channel);
                          });
                  }});
    shots.append({QStringLiteral("messenger_read_users"), QStringLiteral("Мессенджер: сообщение прочли"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      const messenger::RoomPtr group = program.room(QStringLiteral("Проект Альфа"));
                      // The room is opened first, so that the popup is drawn over its chat and not
                      // over the empty home page.
                      program.router().go(program.roomLocation(QStringLiteral("Проект Альфа"), QString()));
                      settle(1200);
                      messenger::SeenByList readers = group->lastMessageSeenByUsers();
                      // Real receipts are preferred; the list is made up only when the room has
                      // none, as the popup would otherwise have no one to show.
                      if (readers.isEmpty()) {
                          // The world holds no receipts: the members read it a few minutes apart.
                          QDateTime at = zanth::clock::now().addSecs(-60);
                          // The user's own entry is left out. The times go backwards from one
                          // minute ago in steps of seven minutes, so the first three members have
                          // read it 1, 8 and 15 minutes ago, the latest first.
                          for (const messenger::User& member : group->participantsExceptUs()) {
                              readers.append({member, at});
                              at = at.addSecs(-7 * 60);
                          }
                      }
                      QImage image = program.grabWith<messenger::ReadUsersPopup>(
                          [readers](messenger::MessengerDialogsContext c) {
                              return messenger::MessengerDialogs::showReadUsersAtRoom(c, readers);
                          });
                      // grabWith closes only the popup; the room beneath it is still open and has
                      // to be left separately.
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    // The poll form, reached only through its routine: empty, and filled in.
    for (const bool filled : {false, true}) {
        shots.append({QString::fromLatin1(filled ? "create_poll_filled" : "create_poll"),
                      QString::fromUtf8(filled ? "Мессенджер: опрос заполнен" : "Мессенджер: новый опрос"), kWide,
                      [&env, filled](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          // The routine's result is kept but not awaited, so the shot can go on to
                          // work with the page that it opens. grabPage closes the page before the
                          // local goes out of scope.
                          auto opening = messenger::mnav::goToRoomCreatePoll(
                              program.router(), false, std::nullopt, program.room(QStringLiteral("Проект Альфа")));
                          // grabPage waits for the page too, but only after this point. The fields
                          // have to be filled before it takes the picture, so the form is needed
                          // earlier.
                          settleUntil([] { return ShowcaseProgram::shownPage<messenger::CreatePollPage>() != nullptr; });
                          messenger::CreatePollPage* form = ShowcaseProgram::shownPage<messenger::CreatePollPage>();
                          // Without a form the filling is skipped and the shot goes on, so a null
                          // pointer is never used.
                          if (form && filled) {
                              messenger::CreatePollStateLocal& store = form->store();
                              store.setPollType(store.pollKinds().first());
                              store.articleState()->setControllerText(QStringLiteral("Где проведём летний корпоратив?"));
                              // The first answer goes into an option that the form already has;
                              // first() needs the list not to be empty. Each later answer is added
                              // empty and then reached through last(), so adding must come before
                              // writing. Otherwise the text would land in the option before it.
                              store.options().first()->setControllerText(QStringLiteral("За городом"));
                              store.addEmptyOption();
                              store.options().last()->setControllerText(QStringLiteral("В офисе"));
                              store.addEmptyOption();
                              store.options().last()->setControllerText(QStringLiteral("На теплоходе"));
                              store.setMultipleChoice(true);
                          }
                          QImage image = program.grabPage<messenger::CreatePollPage>(1200);
                          settle(300);
                          return image;
                      }});
    }
    // The room's source page, reached through its routine while the request log is unlocked.
    shots.append({QStringLiteral("room_source"), QStringLiteral("Мессенджер: информация по комнате"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      auto opening = messenger::mnav::gotoRoomSourcePage(
                          program.router(), program.room(QStringLiteral("Проект Альфа")));
                      // The shot itself never leaves the home location, so closing the page is
                      // enough and no way back through the router follows.
                      QImage image = program.grabPage<messenger::RoomSourcePage>(1000);
                      settle(300);
                      return image;
                  }});
    // An event's source page: the room's last shown message.
    shots.append({QStringLiteral("event_source"), QStringLiteral("Мессенджер: исходный код сообщения"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      const messenger::RoomPtr room = program.room(QStringLiteral("Проект Альфа"));
                      const std::optional<messenger::Event> last = room->lastDisplayedEvent();
                      // A room without a shown message stops the shot here, since the optional is
                      // dereferenced just below.
                      if (!last)
                          throw std::runtime_error("screens: no last event in the room");
                      auto opening = messenger::mnav::goToEventSourceCode(program.router(), *last);
                      QImage image = program.grabPage<messenger::MessengerEventSourcePage>(1000);
                      settle(300);
                      return image;
                  }});
    // The details of the saved messages (no header) and of a group scrolled until its tab bar sticks;
    // the settings of an existing group.
    shots.append({QStringLiteral("room_details_saved"), QStringLiteral("Мессенджер: сведения об избранном"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      // The saved messages are reached through the id that the state keeps,
                      // because roomLocation searches by title.
                      program.router().go(QStringLiteral("/messenger/room/") +
                                          nav::roomIdEncode(program.state().favoriteRoomId()) + "/details");
                      settle(1500);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    shots.append({QStringLiteral("room_details_scrolled"), QStringLiteral("Мессенджер: сведения о группе, прокручены"),
                  kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      program.router().go(program.roomLocation(QStringLiteral("Проект Альфа"), QStringLiteral("/details")));
                      settle(1200);
                      // The tab bar is pinned through the page's own store and not by moving the
                      // scroll bar as grabTab does. If the page isn't found, the picture shows the
                      // details unscrolled.
                      if (auto* page = program.waitFor<messenger::RoomDetailsPage>())
                          page->store().pinTabbar();
                      settle(500);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    shots.append({QStringLiteral("group_settings"), QStringLiteral("Мессенджер: настройки группы"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      messenger::GroupCreateAndUpdatePageInitData group;
                      // This page and the next shot's share one location, and the data passed
                      // along decides what it shows. With a group set it is the settings of that
                      // group; with selected profiles only, it is the form of a new one.
                      group.group = program.room(QStringLiteral("Проект Альфа"));
                      // The data travels beside the location as a QVariant, because a room pointer
                      // can't be written into a path.
                      program.router().go(QStringLiteral("/messenger/create-group"), QVariant::fromValue(group));
                      settle(1200);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    shots.append({QStringLiteral("group_create"), QStringLiteral("Мессенджер: новая группа"), kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      messenger::GroupCreateAndUpdatePageInitData group;
                      // One member is chosen in advance, as if the user had come from the contact
                      // picker. The group field stays unset, which makes this a new group.
                      group.selectedProfiles = {messenger::MatrixProfile{
                          QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Соколова Анна"),
                          std::nullopt}};
                      program.router().go(QStringLiteral("/messenger/create-group"), QVariant::fromValue(group));
                      settle(1200);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    // The room picker, and each attached-content tab while its first page loads, empty and full.
    shots.append({QStringLiteral("room_picker"), QStringLiteral("Мессенджер: выбор чата"), kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      // Only the title is given; the other fields keep their defaults.
                      messenger::mnav::RoomSelectItems items;
                      items.title = QStringLiteral("Переслать сообщение");
                      messenger::mnav::goToRoomSelectPage(program.router(), items);
                      QImage image = program.grabPage<messenger::RoomSelectionPage>(1000);
                      settle(300);
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    // Three arrays read with the same index, which is also the index handed to the tab controller.
    // Entry 3, for example, gives "voices" for the shot's name, "voice" for the request path and
    // the last label. A tab that is added or moved has to change in all three and in the loop's
    // bound.
    const char* tabNames[] = {"photos", "audios", "links", "voices"};
    const char* tabKinds[] = {"visual", "audio", "link", "voice"};
    const char* tabLabels[] = {"медиа", "аудио", "ссылки", "голос"};
    for (int tab = 0; tab < 4; ++tab) {
        const QString name = QString::fromUtf8(tabNames[tab]);
        const QString label = QString::fromUtf8(tabLabels[tab]);
        const QByteArray kind = tabKinds[tab];
        // The lists load alike: the music and link tabs would show what the voice tab does.
        if (tab == 0 || tab == 3) {
            // The delay has to be on the stand before the room is opened, or the first page would
            // already be answered. grabTab pauses about 400 + 200 + 400 + 200 = 1200 ms before its
            // grab, well within the 6000 ms, so the tab is caught while it loads.
            shots.append({QStringLiteral("room_attached_%1_loading").arg(name),
                          QStringLiteral("Мессенджер: вложения, %1, загрузка").arg(label), kWide,
                          [&env, tab, kind](QSize size) {
                              ShowcaseProgram& program = env.use<ShowcaseProgram>();
                              program.setWidth(size.width());
                              program.ready();
                              // The first page of the tab takes its time, once.
                              program.stand().control("POST", QStringLiteral("/_stand/script"),
                                                      R"({"method": "GET", "path": "/_matrix/client/r0/rooms/{roomId}/content/)" +
                                                          kind + R"(", "json": [], "delayMs": 6000, "times": 1})");
                              // A room of its own, apart from the ones in the empty and full
                              // shots: a tab whose first page has already been fetched might have
                              // nothing left to load.
                              const messenger::RoomPtr room = program.room(QStringLiteral("Отдел разработки"));
                              return attached_shots::grabTab(program, room, tab, 400);
                          }});
        }
        shots.append({QStringLiteral("room_attached_%1_empty").arg(name),
                      QStringLiteral("Мессенджер: вложения, %1, пусто").arg(label), kWide, [&env, tab](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          // Nothing is seeded into this room here, so its tabs have to be empty in
                          // the world itself.
                          const messenger::RoomPtr room = program.room(QStringLiteral("Обед"));
                          return attached_shots::grabTab(program, room, tab, 700);
                      }});
        shots.append({QStringLiteral("room_attached_%1_full").arg(name),
                      QStringLiteral("Мессенджер: вложения, %1").arg(label), kWide, [&env, tab](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          const messenger::RoomPtr room = program.room(QStringLiteral("Проект Альфа"));
                          // Seeding comes before the tab is opened, so the first page already
                          // holds the items. The messages stay in the shared world, and shots of
                          // this room that run later see them too.
                          attached_shots::seedAttached(program, room->id());
                          // The photo tab gets a longer wait because its pictures are fetched as
                          // separate files after the list; the other tabs are drawn from the
                          // messages alone.
                          return attached_shots::grabTab(program, room, tab, tab == 0 ? 1200 : 700);
                      }});
    }

    // The channel pages: the entry, the how-to, the new channel's form, its moderator step and its
    // review, and the form of a channel the user administers.
    const auto channelShot = [&shots, &env](const char* name, const char* label, const QString& location,
                                            std::function<void(ShowcaseProgram&)> prepare) {
        // This helper is used only while the list is being built, so it may hold shots by
        // reference. The inner lambda outlives it and therefore keeps its own copies of the
        // location and the preparation step.
        shots.append({QString::fromLatin1(name), QString::fromUtf8(label), kWide,
                      [&env, location, prepare](QSize size) {
                          ShowcaseProgram& program = env.use<ShowcaseProgram>();
                          program.setWidth(size.width());
                          program.ready();
                          program.router().go(location);
                          settle(900);
                          // An empty function means that the page is shown as it opens, as for the
                          // channel entry. Otherwise the step runs after the page has settled and
                          // before the grab, and has to do its own waiting for whatever it
                          // changes.
                          if (prepare)
                              prepare(program);
                          QImage image = program.grab();
                          program.router().go(QStringLiteral("/messenger"));
                          settle(300);
                          return image;
                      }});
    };
    const auto channelForm = [](ShowcaseProgram& program) {
        // Waits for the form, fills in the name and the description, and hands back the form's own
        // store, so further changes by the caller appear on the same page. A missing page or store
        // throws, so the result can be used without a check.
        auto* form = program.waitFor<messenger::ChannelCreateUpdatePage>();
        if (!form || !form->store())
            throw std::runtime_error("screens: no channel form");
        form->store()->nameController()->setText(QStringLiteral("Новости отдела продаж"));
        form->store()->aboutController()->setText(QStringLiteral("Планы, итоги месяца и поздравления"));
        settle(300);
        return form->store();
    };
    // Shared by the moderator and review steps. Both lambdas capture the list by value, because it
    // is gone by the time they run.
    const QList<messenger::MatrixProfile> channelPeople = {
        {QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Соколова Анна"), std::nullopt},
        {QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test"), QStringLiteral("Кузнецов Павел"), std::nullopt},
        {QStringLiteral("@maria.volkova_corvane.test:lumo.test"), QStringLiteral("Волкова Мария"), std::nullopt}};
    channelShot("channel_entry", "Мессенджер: создание канала", QStringLiteral("/messenger/channel-create-preview"), {});
    shots.append({QStringLiteral("channel_how_to"), QStringLiteral("Мессенджер: как создать канал"), kWide,
                  [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      // No pause is needed after this: grabPage waits for the page to show. It
                      // then closes only that page, so the location below it still has to be left
                      // through the router.
                      program.router().go(QStringLiteral("/messenger/channel-create-preview/how-to-create"));
                      QImage image = program.grabPage<messenger::ChannelCreatingInstructionPage>(900);
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
    channelShot("channel_create", "Мессенджер: форма нового канала", QStringLiteral("/messenger/channel-create"),
                [channelForm](ShowcaseProgram& program) { channelForm(program); });
    channelShot("channel_moderators", "Мессенджер: модераторы нового канала", QStringLiteral("/messenger/channel-create"),
                [channelForm, channelPeople](ShowcaseProgram& program) {
                    // The people are given twice, to the store as the channel's members and to the
                    // page as the list to choose from, so both show the same three.
                    channelForm(program)->setMembers(channelPeople);
                    auto pushing = messenger::mnav::goToChannelSelectModeratorsPage(program.router(), {}, channelPeople);
                    // A local would be destroyed when this step returns, which is before
                    // channelShot takes its picture, so the task is handed to spawn. The lambda is
                    // mutable because awaiting moves the task out of its capture. A coroutine
                    // lambda's captures live in the closure and not in the coroutine's frame, so
                    // the closure must live until the await ends.
                    spawn(
                        &program.router(),
                        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
                        "screens: the channel's moderators");
                    settle(1200);
                });
    channelShot("channel_review", "Мессенджер: данные нового канала", QStringLiteral("/messenger/channel-create"),
                [channelForm, channelPeople](ShowcaseProgram& program) {
                    messenger::MessengerChannelState* store = channelForm(program);
                    store->rulesController()->setText(QStringLiteral("Без рекламы и оффтопа"));
                    store->setMembers(channelPeople);
                    // The moderator is the second of the three members, so the review has someone
                    // in both roles. A moderator from outside the list would not match the members
                    // set above.
                    store->setModerators({channelPeople[1]});
                    // The review page gets the store itself and not a copy of its values, so
                    // everything has to be filled in before this call for the page to open
                    // complete.
                    auto pushing = messenger::mnav::goToChannelCheckingAndCreating(program.router(), store);
                    spawn(
                        &program.router(),
                        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
                        "screens: the channel's review");
                    settle(1200);
                });
    shots.append({QStringLiteral("channel_edit"), QStringLiteral("Мессенджер: настройка канала"), kWide, [&env](QSize size) {
                      ShowcaseProgram& program = env.use<ShowcaseProgram>();
                      program.setWidth(size.width());
                      program.ready();
                      program.router().go(program.roomLocation(QStringLiteral("#Жизнь офиса"), QStringLiteral("/details/edit")));
                      // The page can exist before its form is shown, since the channel's data has
                      // to arrive first, so both are checked. The check runs again and again while
                      // the loop turns, hence find, which looks once, and not waitFor.
                      settleUntil([&program] {
                          auto* form = program.find<messenger::ChannelCreateUpdatePage>();
                          return form && form->showsForm();
                      });
                      settle(900);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(300);
                      return image;
                  }});
}

// A namespace-scope object, built before main runs, that ties the area's name to the function.
// Nothing else in this file calls addMessengerShots.
const ShotsArea kMessengerShotsArea(QStringLiteral("messenger"), addMessengerShots, 40);

} // namespace screens
