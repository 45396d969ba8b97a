#include "mailbox.h"

namespace zanth {

namespace {

const boost::json::object& envelopeOf(const boost::json::value* json) {
    static const boost::json::object empty;
    if (!json || json->is_null())
        return empty;
    if (!json->is_object())
        throw json::ReadError("the reply is no JSON object");
    return json->as_object();
}

template <typename T> QList<T> objects(const boost::json::array& list, const char* what) {
    QList<T> out;
    out.reserve(qsizetype(list.size()));
    for (const boost::json::value& entry : list) {
        if (!entry.is_object())
            throw json::ReadError(std::string(what) + " is no JSON object");
        out.append(T::fromJson(entry.get_object()));
    }
    return out;
}

// A list member: absent or null gives none, as the readers of an optional list keep it.
template <typename T>
std::optional<QList<T>> optionalObjectList(const boost::json::object& o, boost::json::string_view key, const char* what) {
    if (const boost::json::array* list = json::optionalArray(o, key))
        return objects<T>(*list, what);
    return std::nullopt;
}

// The same where absence reads as an empty list.
template <typename T> QList<T> objectList(const boost::json::object& o, boost::json::string_view key, const char* what) {
    return optionalObjectList<T>(o, key, what).value_or(QList<T>());
}

// A reply: its envelope, then its "data" read by `data` (a list of items, or one object).
template <typename Response, typename ReadData>
Response reply(const boost::json::value* json, ReadData data) {
    const boost::json::object& o = envelopeOf(json);
    Response r;
    if constexpr (std::is_base_of_v<BaseListResponse, Response>)
        Response::readListEnvelope(o, r);
    else
        Response::readEnvelope(o, r);
    r.data = data(o);
    return r;
}

template <typename T> boost::json::array written(const QList<T>& list) {
    boost::json::array out;
    out.reserve(std::size_t(list.size()));
    for (const T& item : list)
        out.push_back(item.toJson());
    return out;
}

template <typename T> boost::json::value writtenOptional(const std::optional<QList<T>>& list) {
    return list ? boost::json::value(written(*list)) : boost::json::value(nullptr);
}

boost::json::value optionalText(const std::optional<QString>& text) {
    return text ? boost::json::value(json::fromQString(*text)) : boost::json::value(nullptr);
}

struct KindRow {
    MailboxLinkType type;
    const char* wire;
    const char* title;
    const char* image;
    std::optional<int> order;
};

// The panel lists the folders a reader goes to; the trash, the folders' own heading and the
// kinds without a picture are left out of its list.
const KindRow kKinds[] = {
    {MailboxLinkType::inbox, "inbox", "Входящие", "packages/zanth_common/assets/images/mail/message.png", 0},
    {MailboxLinkType::drafts, "drafts", "Черновики", "packages/zanth_common/assets/images/mail/draft.png", 1},
    {MailboxLinkType::sent, "sent", "Отправленные", "packages/zanth_common/assets/images/mail/sent.png", 2},
    {MailboxLinkType::trash, "trash", "Корзина", "packages/zanth_common/assets/images/mail/trash.png", std::nullopt},
    {MailboxLinkType::folders, "folders", "Папки", "packages/zanth_common/assets/images/mail/message.png", std::nullopt},
    {MailboxLinkType::outbox, "outbox", "Исходящие", "packages/zanth_common/assets/images/mail/sent.png", 3},
    {MailboxLinkType::messages, "messages", "Сообщения", "", std::nullopt},
    {MailboxLinkType::unknown, "unknown", "", "", std::nullopt},
};

const KindRow& row(MailboxLinkType type) {
    return kKinds[int(type)];
}

} // namespace

namespace mailbox_link_type {

MailboxLinkType fromJson(const QString* text) {
    if (!text)
        return MailboxLinkType::unknown;
    for (const KindRow& kind : kKinds) {
        if (kind.type != MailboxLinkType::unknown && *text == QLatin1String(kind.wire))
            return kind.type;
    }
    return MailboxLinkType::unknown;
}

QString wireName(MailboxLinkType type) {
    return QString::fromLatin1(row(type).wire);
}

QString title(MailboxLinkType type) {
    return QString::fromUtf8(row(type).title);
}

QString image(MailboxLinkType type) {
    return QString::fromLatin1(row(type).image);
}

std::optional<int> displayOrder(MailboxLinkType type) {
    return row(type).order;
}

} // namespace mailbox_link_type

MailboxLink MailboxLink::fromJson(const boost::json::object& o) {
    MailboxLink link;
    const std::optional<QString> rel = json::optionalString(o, "rel");
    link.rel = mailbox_link_type::fromJson(rel ? &*rel : nullptr);
    link.href = json::string(o, "href");
    return link;
}

boost::json::object MailboxLink::toJson() const {
    return {{"rel", json::fromQString(mailbox_link_type::wireName(rel))}, {"href", json::fromQString(href)}};
}

std::optional<MailboxLink> MailboxCustomFolder::messagesLink() const {
    if (links.isEmpty())
        return std::nullopt;
    return links.first();
}

MailboxCustomFolder MailboxCustomFolder::fromJson(const boost::json::object& o) {
    MailboxCustomFolder folder;
    folder.href = json::string(o, "href");
    folder.unid = json::requiredString(o, "unid");
    folder.name = json::string(o, "name");
    folder.links = objectList<MailboxLink>(o, "links", "a folder's link");
    return folder;
}

boost::json::object MailboxCustomFolder::toJson() const {
    return {{"href", json::fromQString(href)},
            {"unid", json::fromQString(unid)},
            {"name", json::fromQString(name)},
            {"links", written(links)}};
}

MailboxLinkType folderKind(const MailboxFolder& folder) {
    if (const auto* link = std::get_if<MailboxLink>(&folder))
        return link->rel;
    return MailboxLinkType::folders;
}

QString folderName(const MailboxFolder& folder) {
    if (const auto* custom = std::get_if<MailboxCustomFolder>(&folder))
        return custom->name;
    return mailbox_link_type::title(folderKind(folder));
}

Mailbox Mailbox::fromJson(const boost::json::object& o) {
    Mailbox mailbox;
    mailbox.owner = mail_json::optionalObject<MailboxUser>(o, "owner");
    mailbox.links = objectList<MailboxLink>(o, "links", "a mailbox's link");
    return mailbox;
}

boost::json::object Mailbox::toJson() const {
    return {{"owner", mail_json::optionalValue(owner)}, {"links", written(links)}};
}

MailboxMessageDetailsContent MailboxMessageDetailsContent::fromJson(const boost::json::object& o) {
    MailboxMessageDetailsContent c;
    c.data = json::string(o, "data");
    c.contentType = json::optionalString(o, "contentType");
    c.contentTransferEncoding = json::optionalString(o, "contentTransferEncoding");
    c.contentID = json::optionalString(o, "contentID");
    c.contentDisposition = json::optionalString(o, "contentDisposition");
    return c;
}

boost::json::object MailboxMessageDetailsContent::toJson() const {
    return {{"data", json::fromQString(data)},
            {"contentType", optionalText(contentType)},
            {"contentTransferEncoding", optionalText(contentTransferEncoding)},
            {"contentID", optionalText(contentID)},
            {"contentDisposition", optionalText(contentDisposition)}};
}

MailboxMessageDetailsBody MailboxMessageDetailsBody::fromJson(const boost::json::object& o) {
    MailboxMessageDetailsBody b;
    b.from = mail_json::optionalObject<MailboxUser>(o, "from");
    b.to = optionalObjectList<MailboxUser>(o, "to", "a recipient");
    b.cc = optionalObjectList<MailboxUser>(o, "cc", "a recipient of the copy");
    b.bcc = optionalObjectList<MailboxUser>(o, "bcc", "a recipient of the blind copy");
    b.messageId = json::optionalString(o, "messageId");
    b.subject = json::string(o, "subject");
    b.inReplyTo = json::optionalString(o, "inReplyTo");
    b.href = json::string(o, "href");
    b.threadId = json::optionalString(o, "threadId");
    b.attachment = json::boolean(o, "attachment", false);
    b.date = mail_json::optionalDate(o, "date");
    b.content = objectList<MailboxMessageDetailsContent>(o, "content", "a part of the content");
    return b;
}

boost::json::object MailboxMessageDetailsBody::toJson() const {
    boost::json::object o;
    o["from"] = mail_json::optionalValue(from);
    o["to"] = writtenOptional(to);
    o["cc"] = writtenOptional(cc);
    o["bcc"] = writtenOptional(bcc);
    o["messageId"] = optionalText(messageId);
    o["subject"] = json::fromQString(subject);
    o["inReplyTo"] = optionalText(inReplyTo);
    o["href"] = json::fromQString(href);
    o["threadId"] = optionalText(threadId);
    o["attachment"] = attachment;
    o["date"] = mail_json::dateValue(date);
    o["content"] = written(content);
    return o;
}

MailboxMessageDetails MailboxMessageDetails::fromJson(const boost::json::object& o) {
    MailboxMessageDetails d;
    d.body = mail_json::optionalObject<MailboxMessageDetailsBody>(o, "body");
    return d;
}

boost::json::object MailboxMessageDetails::toJson() const {
    return {{"body", mail_json::optionalValue(body)}};
}

MailboxesResponseData MailboxesResponseData::fromJson(const boost::json::object& o) {
    MailboxesResponseData d;
    d.mailboxes = optionalObjectList<Mailbox>(o, "mailboxes", "a mailbox");
    return d;
}

boost::json::object MailboxesResponseData::toJson() const {
    return {{"mailboxes", writtenOptional(mailboxes)}};
}

MailboxesResponse MailboxesResponse::fromJson(const boost::json::value* json) {
    return reply<MailboxesResponse>(json, [](const boost::json::object& o) {
        return mail_json::optionalObject<MailboxesResponseData>(o, "data");
    });
}

boost::json::object MailboxesResponse::toJson() const {
    boost::json::array errorList;
    for (const BaseResponseError& e : errors)
        errorList.push_back({{"code", json::fromQString(e.code)}, {"message", json::fromQString(e.message)}});
    return {{"success", success},
            {"errors", std::move(errorList)},
            {"data", mail_json::optionalValue(data)},
            {"page", page},
            {"total", total},
            {"limit", limit}};
}

MailboxCustomFoldersResponse MailboxCustomFoldersResponse::fromJson(const boost::json::value* json) {
    return reply<MailboxCustomFoldersResponse>(
        json, [](const boost::json::object& o) { return objectList<MailboxCustomFolder>(o, "data", "a custom folder"); });
}

MailboxMessagesResponse MailboxMessagesResponse::fromJson(const boost::json::value* json) {
    return reply<MailboxMessagesResponse>(
        json, [](const boost::json::object& o) { return objectList<MailboxMessage>(o, "data", "a message"); });
}

MailboxMessageDetailsResponse MailboxMessageDetailsResponse::fromJson(const boost::json::value* json) {
    return reply<MailboxMessageDetailsResponse>(json, [](const boost::json::object& o) {
        return mail_json::optionalObject<MailboxMessageDetails>(o, "data");
    });
}

} // namespace zanth
