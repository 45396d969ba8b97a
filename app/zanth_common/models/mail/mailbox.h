#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/mail/mailbox_message.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace zanth {

// The kinds of folder a mailbox links to, in the order the screens switch on.
enum class MailboxLinkType { inbox, drafts, sent, trash, folders, outbox, messages, unknown };

namespace mailbox_link_type {

// The exact wire name of a standard kind; anything else, or none, is unknown.
MailboxLinkType fromJson(const QString* text);
QString wireName(MailboxLinkType type);
// The Russian caption of a standard folder; empty for unknown.
QString title(MailboxLinkType type);
// The folder panel's picture; empty: none.
QString image(MailboxLinkType type);
// Where the folder panel lists a kind; none: not listed.
std::optional<int> displayOrder(MailboxLinkType type);

} // namespace mailbox_link_type

// A mailbox's link to one of its folders, as the Notes server names it; "href" is opaque.
struct MailboxLink {
    MailboxLinkType rel = MailboxLinkType::unknown;
    QString href;

    bool operator==(const MailboxLink&) const = default;

    static MailboxLink fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// A folder the user made. Its kind is always "folders": a "rel" in the reply is not read.
struct MailboxCustomFolder {
    QString href;
    QString unid;
    QString name;
    QList<MailboxLink> links;

    bool operator==(const MailboxCustomFolder&) const = default;

    MailboxLinkType rel() const { return MailboxLinkType::folders; }
    // The link its messages are read through; none without links.
    std::optional<MailboxLink> messagesLink() const;

    // Throws json::ReadError without "unid".
    static MailboxCustomFolder fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// The folder a mailbox page shows: a standard one by its link, or a custom one.
using MailboxFolder = std::variant<MailboxLink, MailboxCustomFolder>;

MailboxLinkType folderKind(const MailboxFolder& folder);
// A custom folder's name, a standard one's caption.
QString folderName(const MailboxFolder& folder);

struct Mailbox {
    std::optional<MailboxUser> owner;
    QList<MailboxLink> links;

    bool operator==(const Mailbox&) const = default;

    static Mailbox fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct MailboxMessageDetailsContent {
    QString data;
    std::optional<QString> contentType;
    std::optional<QString> contentTransferEncoding;
    std::optional<QString> contentID;
    std::optional<QString> contentDisposition;

    static MailboxMessageDetailsContent fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct MailboxMessageDetailsBody {
    std::optional<MailboxUser> from;
    // An absent list and an empty one differ: the page shows the label of an empty one alone.
    std::optional<QList<MailboxUser>> to;
    std::optional<QList<MailboxUser>> cc;
    std::optional<QList<MailboxUser>> bcc;
    std::optional<QString> messageId;
    QString subject;
    std::optional<QString> inReplyTo;
    QString href;
    std::optional<QString> threadId;
    bool attachment = false;
    std::optional<QDateTime> date;
    QList<MailboxMessageDetailsContent> content;

    bool operator==(const MailboxMessageDetailsBody& other) const {
        return messageId == other.messageId && subject == other.subject && threadId == other.threadId &&
               attachment == other.attachment;
    }

    static MailboxMessageDetailsBody fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct MailboxMessageDetails {
    std::optional<MailboxMessageDetailsBody> body;

    static MailboxMessageDetails fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// The reply envelopes. Each reader throws json::ReadError on a wrong shape.
struct MailboxesResponseData {
    std::optional<QList<Mailbox>> mailboxes;
    static MailboxesResponseData fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct MailboxesResponse : BaseListResponse {
    std::optional<MailboxesResponseData> data;
    static MailboxesResponse fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

struct MailboxCustomFoldersResponse : BaseListResponse {
    QList<MailboxCustomFolder> data;
    static MailboxCustomFoldersResponse fromJson(const boost::json::value* json);
};

struct MailboxMessagesResponse : BaseListResponse {
    QList<MailboxMessage> data;
    static MailboxMessagesResponse fromJson(const boost::json::value* json);
};

struct MailboxMessageDetailsResponse : BaseResponse {
    std::optional<MailboxMessageDetails> data;
    static MailboxMessageDetailsResponse fromJson(const boost::json::value* json);
};

} // namespace zanth
