// The messenger's own elements: avatars, the room tile, the send status ticks, swipe panes on a
// row and the result sections' headers. The rooms of the tiles are made up in memory; no root
// store is needed for a group's row.

#include "gallery.h"

#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/message_frame/message_outgoing_status.h"
#include "zanth_messenger/ui/room_list/room_list_tile.h"

#include <QDateTime>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;
using namespace zanth::messenger;

// The avatars are made without a parent and get the row as theirs when the layout takes them, so
// deleting the row deletes them.
QWidget* avatarRow(KitContext& kit, const QList<MessengerAvatar::Settings>& avatars) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    for (const MessengerAvatar::Settings& settings : avatars)
        layout->addWidget(new MessengerAvatar(kit, settings));
    return row;
}

MessengerAvatar::Settings named(const char* name, double size, int count = 2) {
    MessengerAvatar::Settings s;
    // A null name leaves the settings' own default in place, which gives the sample of an avatar
    // without a name.
    if (name)
        s.name = QString::fromUtf8(name);
    s.size = size;
    s.initialsCount = count;
    return s;
}

// A row of a list in the theme's background, so that the panes beside it show what they cover.
class RowContent : public QWidget {
public:
    RowContent(KitContext& kit, const QString& text) : m_kit(kit) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        // In a row 78 px high, the 54 px avatar has 12 px above and below.
        layout->addWidget(new MessengerAvatar(kit, named("Иван Петров", 54)));
        layout->addWidget(new zanth::TextView(text, kit.theme().text(zanth::TextRole::bodyLarge)), 1);
    }
    // The same 360 by 78 is used by swipeSample and by the registration of the swipe samples; the
    // three have to change together.
    QSize sizeHint() const override { return {360, 78}; }

protected:
    void paintEvent(QPaintEvent*) override {
        // The temporary painter lives until the end of the statement, so painting is finished
        // before the child widgets draw themselves.
        QPainter(this).fillRect(rect(), zanth::qcolor(m_kit.theme().colors().background));
    }

private:
    KitContext& m_kit;
};

// Puts a row between two panes: the invite colour belongs to the start side and the leave colour
// to the end side, as the sample names below expect. The side `none` means that no pane is opened.
QWidget* swipeSample(KitContext& kit, zanth::SwipePanes::Side side) {
    const zanth::MessengerColors& colors = zanth::messengerColors();
    zanth::SwipePanes::Settings settings;
    settings.start = zanth::SwipePanes::Pane{QColor::fromRgba(colors.invitePane), 0xE8B1, {}, {}};
    settings.end = zanth::SwipePanes::Pane{QColor::fromRgba(colors.leavePane), 0xE85E, {}, {}};
    auto* panes = new zanth::SwipePanes(new RowContent(kit, QStringLiteral("Проектная группа")), settings);
    panes->resize(360, 78);
    if (side != zanth::SwipePanes::Side::none)
        panes->open(side, false);
    return panes;
}

// Builds a header from the four things that vary between the samples. An absent count is passed on
// as std::nullopt and is not the same as a count of 0.
QWidget* headerSample(KitContext& kit, std::optional<int> count, bool toggle, bool expanded, bool pinned) {
    auto* header = new SectionHeader(kit, QStringLiteral("Чаты, группы, каналы"), count,
                                     toggle ? std::function<void()>([] {}) : std::function<void()>(), expanded);
    header->setPinned(pinned);
    return header;
}

// Makes an event without any server. A state key marks a state event, such as the membership in
// tileSample; messages leave it at std::nullopt. Content and key are taken by value so they can be
// moved on.
Event galleryEvent(const QString& roomId, const QString& type, boost::json::object content, const QString& sender,
                   const QString& id, std::optional<QString> stateKey = std::nullopt) {
    EventInit init;
    init.type = type;
    init.content = std::move(content);
    init.eventId = id;
    init.senderId = sender;
    init.stateKey = std::move(stateKey);
    init.roomId = roomId;
    // A fixed local time instead of the current one gives the events the same clock time on each
    // run. Since they share the stamp, time can't be used to put two of them in order.
    init.originServerTsMs = QDateTime(QDate(2026, 12, 17), QTime(9, 5)).toMSecsSinceEpoch();
    // `init` is moved from here and must not be read afterwards.
    return Event(std::move(init));
}

// A group with Иван as a member; `adjust` gives it its state for the sample.
QWidget* tileSample(KitContext& kit, const char* title, const std::function<void(Room&)>& adjust) {
    // The counter outlives the call, so each tile gets a room id of its own: the first is
    // !gallery-1:zanth.test, the next has 2.
    static int serial = 0;
    const QString id = QStringLiteral("!gallery-%1:zanth.test").arg(++serial);
    const QString ivan = QStringLiteral("@ivan:zanth.test");
    auto room = std::make_shared<Room>(Room::Init{id, std::nullopt, 0, Membership::join, QString::fromUtf8(title)});
    room->setJoinRules(JoinRules::invite);
    // In a membership event the state key names the member, here the same user as the sender. The
    // id has to match the one used in lastMessage and in the typing sample, or the name "Иван
    // Петров" could not be found for them.
    room->parseStateEvents({galleryEvent(id, QStringLiteral("m.room.member"),
                                         {{"membership", "join"}, {"displayname", "Иван Петров"}}, ivan,
                                         QStringLiteral("$member"), ivan)});
    // An empty function is allowed and leaves the room without messages; the check is needed
    // because calling it would throw. The room is adjusted before setRoom, so the tile receives it
    // in its final state.
    if (adjust)
        adjust(*room);
    RoomListTile::Settings settings;
    auto* tile = new RoomListTile(kit, settings, RoomTileLinks{});
    tile->setRoom(room);
    tile->resize(360, RoomListTile::kHeight);
    return tile;
}

// Adds one text message from Иван to the room. The event id is the same on each call, so a room
// that needs two messages would need different ids.
void lastMessage(Room& room, const char* body) {
    boost::json::object content{{"msgtype", "m.text"}, {"body", body}};
    room.addOrUpdateEventAtInitial(galleryEvent(room.id(), QStringLiteral("m.room.message"), std::move(content),
                                                QStringLiteral("@ivan:zanth.test"), QStringLiteral("$last")));
}

// Lines up the four states in the order named by the sample: error, timer, one tick, two ticks.
// The function has the signature of a sample builder and is registered by its name, without a
// lambda.
QWidget* ticks(KitContext& kit) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    for (EventOutgoingStatus status : {EventOutgoingStatus::failed, EventOutgoingStatus::pending,
                                       EventOutgoingStatus::succeeded, EventOutgoingStatus::read})
        layout->addWidget(new MessageOutgoingStatus(kit, status));
    return row;
}

// The entries hold builder functions, so filling this list creates no widgets; they are made when
// a builder is called with a kit.
const gallery::Registration messengerGallery("messenger", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"messenger_avatar",
         {
             {"initials, sizes 54 / 40 / 24",
              [](KitContext& kit) {
                  // The first name has three words in lower case while two initials are asked for,
                  // so the sample covers both the choice of words and the letter case.
                  return avatarRow(kit, {named("иван петрович сидоров", 54), named("Анна Соколова", 40),
                                         named("Павел", 24)});
              }},
             {"no name, channel initial, long name",
              [](KitContext& kit) {
                  // A channel asks for one initial in spite of its two-word name, through the last
                  // argument; the other two keep the default of 2.
                  return avatarRow(kit, {named(nullptr, 54), named("Новости компании", 54, 1),
                                         named("Очень длинное название проектной группы", 54)});
              }},
             {"failed picture keeps the initials",
              [](KitContext& kit) {
                  MessengerAvatar::Settings broken = named("Елена Смирнова", 54);
                  // A loopback address keeps this failing request on the machine, and the name is
                  // still set so that initials are available.
                  broken.avatarUrl = QUrl(QStringLiteral("http://127.0.0.1:9/none.png"));
                  return avatarRow(kit, {broken});
              }},
             {"Corvane label, 54 / 40, online",
              [](KitContext& kit) {
                  MessengerAvatar::Settings big = named("Мария Волкова", 54);
                  big.corvaneBadge = true;
                  MessengerAvatar::Settings small = named("Елена Орлова", 40);
                  small.corvaneBadge = true;
                  // The online flag is set on the small avatar alone, while both carry the badge,
                  // so the badge can be seen with and without it.
                  small.isOnline = true;
                  return avatarRow(kit, {big, small});
              }},
         }});
    elements.push_back(
        {"messenger_avatar_editable",
         {
             {"may be changed, may not",
              [](KitContext& kit) {
                  auto* row = new QWidget;
                  auto* layout = new QHBoxLayout(row);
                  layout->setContentsMargins(8, 8, 8, 8);
                  layout->setSpacing(16);
                  // The two avatars differ in isEditable and nothing else, so any difference
                  // between them in the picture comes from that flag.
                  for (const bool editable : {true, false}) {
                      MessengerAvatarEditable::Settings s;
                      s.name = QStringLiteral("Проектная группа");
                      s.isEditable = editable;
                      layout->addWidget(new MessengerAvatarEditable(kit, nullptr, s));
                  }
                  return row;
              }},
         }});
    elements.push_back(
        {"room_list_tile",
         {
             {"last message, unread",
              [](KitContext& kit) {
                  return tileSample(kit, "Проектная группа", [](Room& room) {
                      lastMessage(room, "Завтра в 10:00 созвон по новому релизу");
                      room.setNotificationCount(3);
                  });
              },
              360, RoomListTile::kHeight},
             {"pinned, marked unread",
              [](KitContext& kit) {
                  return tileSample(kit, "Отдел продаж", [](Room& room) {
                      lastMessage(room, "Отчёт за квартал готов");
                      // The double braces matter: Boost.JSON reads a list of key and value pairs
                      // as an object, so this becomes {"tags": {"m.favourite": {"order": 0.5}}}.
                      // With single braces, {"order", 0.5} would be an array of two values. No
                      // notification count is set here, so the unread mark comes from the account
                      // data.
                      room.updateAccountData(QList<AccountDataEvent>{
                          {QStringLiteral("m.tag"), {{"tags", {{"m.favourite", {{"order", 0.5}}}}}}, std::nullopt},
                          {QStringLiteral("m.room.mark_as_unread"), {{"unread", true}}, std::nullopt}});
                  });
              },
              360, RoomListTile::kHeight},
             {"created, nothing written",
              [](KitContext& kit) { return tileSample(kit, "Новая группа", {}); }, 360, RoomListTile::kHeight},
             {"typing",
              [](KitContext& kit) {
                  return tileSample(kit, "Дизайн", [](Room& room) {
                      lastMessage(room, "Макеты на согласовании");
                      // The room has a last message as well, so the sample shows what the tile
                      // does when both are present. The typing user is the member that tileSample
                      // added.
                      MessengerEphemerals typing;
                      typing.userIds = {QStringLiteral("@ivan:zanth.test")};
                      room.setEphemerals(typing);
                  });
              },
              360, RoomListTile::kHeight},
             {"very long title and message",
              [](KitContext& kit) {
                  return tileSample(kit, "Очень длинное название рабочей группы по внедрению новой системы",
                                    [](Room& room) {
                                        lastMessage(room, "Коллеги, напоминаю, что в пятницу мы подводим итоги "
                                                          "квартала и обсуждаем планы на следующий год");
                                        // A four-digit count beside a long title and message puts
                                        // the tile's width to the test.
                                        room.setNotificationCount(1500);
                                    });
              },
              360, RoomListTile::kHeight},
         }});
    elements.push_back({"message_outgoing_status", {{"error, timer, one, two", ticks}}});
    elements.push_back(
        {"swipe_panes",
         {
             {"closed", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::none); }, 360, 78},
             {"invite pane", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::start); }, 360,
              78},
             {"leave pane", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::end); }, 360, 78},
         }});
    // The arguments after the count are toggle, expanded and pinned, in that order. The loading
    // state has neither a count nor a toggle.
    elements.push_back(
        {"section_header",
         {
             {"count and all", [](KitContext& kit) { return headerSample(kit, 11, true, false, false); }, 360},
             {"expanded, pinned", [](KitContext& kit) { return headerSample(kit, 11, true, true, true); }, 360},
             {"loading: no count, no toggle",
              [](KitContext& kit) { return headerSample(kit, std::nullopt, false, false, false); }, 360},
         }});
    return elements;
});

} // namespace
