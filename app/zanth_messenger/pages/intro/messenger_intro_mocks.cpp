/*
 * Builds the sample chat and the picture list that the tour's pages draw, from constants and the
 * signed-in user's id. Each list is a function-local static, made on the first call and then
 * handed out by reference. mockMessages() takes the link event from mockLinkMessage(), and with it
 * the sender of the user's own messages, so that event is fixed first.
 */
#include "messenger_intro_mocks.h"

#include "zanth_messenger/models/messenger_root.h"

#include <QDateTime>

namespace zanth::messenger {

namespace {

// Milliseconds of a local time on 1 January 2023.
std::int64_t mockAt(int hour, int minute) {
    // Reading the time as local keeps the clock the same everywhere: mockAt(19, 28) formatted in
    // local time gives 19:28 in any time zone.
    return QDateTime(QDate(2023, 1, 1), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
}

// The signed-in user as the messenger's root store knows them; empty when nobody is signed in,
// and then the own messages are drawn as nobody's.
QString signedInUserId() {
    return messengerRoot().currentUserId();
}

// Goes through the JSON form of a room message, so the body is parsed by Event::fromJson as a
// received one would be. Texts are handed over as UTF-8.
Event textEvent(const QString& id, const QString& sender, std::int64_t at, const QString& body) {
    boost::json::object content;
    content["body"] = body.toStdString();
    content["msgtype"] = "m.text";
    boost::json::object json;
    json["content"] = std::move(content);
    json["event_id"] = id.toStdString();
    json["origin_server_ts"] = at;
    json["sender"] = sender.toStdString();
    json["type"] = "m.room.message";
    json["unsigned"] = boost::json::object{{"age", 0}};
    return Event::fromJson(json);
}

// Carries no content at all, just the id, time, sender and type; the event itself does not say
// which picture to draw.
Event pictureEvent(const QString& id, const QString& sender, std::int64_t at) {
    EventInit init;
    init.eventId = id;
    init.originServerTsMs = at;
    init.senderId = sender;
    init.type = QStringLiteral("m.room.message");
    return Event(std::move(init));
}

} // namespace

const QStringList& mockListImages() {
    static const QStringList images{
        QStringLiteral("packages/zanth_common/assets/images/banners/instr1.png"),
        QStringLiteral("packages/zanth_common/assets/images/pages/education.png"),
        QStringLiteral("packages/zanth_common/assets/images/pages/needs_help.png"),
        QStringLiteral("packages/zanth_common/assets/images/pages/update_app.png"),
        QStringLiteral("packages/zanth_common/assets/images/banners/instr2.png"),
        QStringLiteral("packages/zanth_common/assets/images/banners/info_banner_company_offer.png"),
        QStringLiteral("packages/zanth_common/assets/images/banners/info_banner_discounts.png"),
        QStringLiteral("packages/zanth_common/assets/images/banners/info_banner_mat_aid.png"),
    };
    return images;
}

const Event& mockLinkMessage() {
    // The sender is read once, here. The space put before the link is part of the message body.
    static const Event link =
        textEvent(QStringLiteral("5"), signedInUserId(), mockAt(19, 28), QStringLiteral(" ") + kMockDesignChannelLink);
    return link;
}

const QList<Event>& mockMessages() {
    static const QList<Event> messages = [] {
        // Taken from the link event rather than asked for again, so all the user's own messages
        // share one sender even if the signed-in user changed between the two first calls.
        const QString me = mockLinkMessage().senderId();
        const QString other = kMockOtherUserId;
        // The order is written by hand and must stay newest first. Times cannot restore it: events
        // 6 and 5 share 19:28, 4 and 3 share 19:26, and 2 and 1 share 19:24.
        return QList<Event>{
            pictureEvent(QStringLiteral("8"), other, mockAt(19, 33)),
            pictureEvent(QStringLiteral("7"), other, mockAt(19, 30)),
            textEvent(QStringLiteral("6"), other, mockAt(19, 28), kMockDesignFileLink),
            mockLinkMessage(),
            textEvent(QStringLiteral("4"), me, mockAt(19, 26),
                      QStringLiteral("Актуальный подправленный лист сервисов — для инфо.")),
            textEvent(QStringLiteral("3"), me, mockAt(19, 26), QStringLiteral("Привет!")),
            textEvent(QStringLiteral("2"), other, mockAt(19, 24),
                      QStringLiteral("Мне нужен актуальный список сервисов. Можешь подготовить и скинуть?")),
            textEvent(QStringLiteral("1"), other, mockAt(19, 24), QStringLiteral("Привет!")),
        };
    }();
    return messages;
}

} // namespace zanth::messenger
