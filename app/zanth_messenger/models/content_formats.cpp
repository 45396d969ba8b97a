/*
 * Builds the JSON contents of outgoing messages and cuts foreign HTML down to a list of allowed
 * tags. Small builders make the parts (a file entry, a relation, a shared item as text), and the
 * larger ones nest them: a track goes into a music message, a relation into a comment.
 * parseMessageContent comes last before sending and lays an edit, a reply or both over a finished
 * content, using Event::contentJson for the edited message and sanitizeMatrixHtml for the quoted
 * one. The builders keep no state between calls; the only statics are a pattern and the tag table,
 * both set up on first use.
 */
#include "content_formats.h"

#include "event_views.h"
#include "messenger_log.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QRegularExpression>
#include <QUrl>

namespace zanth::messenger {

namespace {

// The item is serialized into a string, not nested as an object, so a reader has to parse the body
// a second time: {"id":1} is sent as "body":"{\"id\":1}".
boost::json::object kindMessage(const char* msgtype, const boost::json::object& body) {
    boost::json::object out;
    out["msgtype"] = msgtype;
    out["body"] = boost::json::serialize(body);
    return out;
}

// Escaping comes first, or the inserted <br> would be escaped as well. "a<b", a newline and "c"
// give "a&lt;b<br>c".
QString escapedLines(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The match is greedy and crosses line breaks: it runs from the first opening tag to the last
// closing one, so nested reply blocks go as a whole.
QString withoutReplyBlock(QString html) {
    static const QRegularExpression block(QStringLiteral("<mx-reply>.*</mx-reply>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return html.remove(block);
}

// Double quotes are escaped too, so a value cannot end the quoted attribute it is written into.
QString attributeText(const QString& value) {
    return value.toHtmlEscaped();
}

// Tags of the Matrix HTML subset and the attributes each keeps.
const QHash<QString, QStringList>& allowedTags() {
    // A tag with an empty list is kept but loses its attributes; a tag that is not in the table at
    // all is left out by the caller. Names must be lower case here, as readTag lowers what it
    // reads.
    static const QHash<QString, QStringList> tags = [] {
        QHash<QString, QStringList> t;
        for (const char* name :
             {"del", "h1",     "h2",      "h3",  "h4",      "h5",      "h6",      "blockquote", "p",
              "ul",  "sup",    "sub",     "li",  "b",       "i",       "u",       "strong",     "em",
              "s",   "strike", "hr",      "br",  "div",     "table",   "thead",   "tbody",      "tr",
              "th",  "td",     "caption", "pre", "details", "summary", "mx-reply"})
            t.insert(QLatin1String(name), {});
        t.insert(QStringLiteral("font"), {QStringLiteral("data-mx-bg-color"), QStringLiteral("data-mx-color"),
                                          QStringLiteral("color")});
        t.insert(QStringLiteral("span"), {QStringLiteral("data-mx-bg-color"), QStringLiteral("data-mx-color"),
                                          QStringLiteral("data-mx-spoiler")});
        t.insert(QStringLiteral("a"),
                 {QStringLiteral("name"), QStringLiteral("target"), QStringLiteral("href")});
        t.insert(QStringLiteral("ol"), {QStringLiteral("start")});
        t.insert(QStringLiteral("code"), {QStringLiteral("class")});
        return t;
    }();
    return tags;
}

// For these the text between the tags goes too. Other unlisted tags lose only the tag itself, and
// their text stays.
bool droppedWithContent(const QString& tag) {
    return tag == QLatin1String("script") || tag == QLatin1String("style") ||
           tag == QLatin1String("iframe") || tag == QLatin1String("object") ||
           tag == QLatin1String("embed") || tag == QLatin1String("noscript") ||
           tag == QLatin1String("template") || tag == QLatin1String("svg") || tag == QLatin1String("math");
}

// Expects the decoded value. A relative link such as "/a" has an empty scheme and is refused, as
// are mailto and javascript links.
bool allowedLink(const QString& href) {
    if (href.startsWith(kPermalinkPrefix))
        return true;
    const QUrl url(href);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Names are in lower case; attribute values are raw, with their entities still undecoded.
struct Tag {
    QString name;
    bool closing = false;
    bool selfClosing = false;
    QList<std::pair<QString, QString>> attributes;
};

// Reads a tag that starts at `start` ('<'); the index after it, or -1 when it is no tag.
qsizetype readTag(const QString& html, qsizetype start, Tag& tag) {
    const qsizetype n = html.size();
    qsizetype i = start + 1;
    if (i < n && html[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && (html[i].isLetterOrNumber() || html[i] == QLatin1Char('-')))
        ++i;
    // No name after the '<' means plain text, as in "1 < 2", or markup such as "<!DOCTYPE".
    if (i == nameStart)
        return -1;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    while (i < n) {
        while (i < n && html[i].isSpace())
            ++i;
        if (i >= n)
            return -1;
        if (html[i] == QLatin1Char('>'))
            return i + 1;
        // A slash between attributes marks the tag as self-closing and is skipped, so both "<br/>"
        // and "<br />" are read. The slashes inside an attribute value never get here.
        if (html[i] == QLatin1Char('/')) {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        // The name may come out empty when a stray '=' stands here. That '=' is consumed below, so
        // the loop still moves on, and the nameless value is thrown away.
        const qsizetype attrStart = i;
        while (i < n && !html[i].isSpace() && html[i] != QLatin1Char('=') && html[i] != QLatin1Char('>') &&
               html[i] != QLatin1Char('/'))
            ++i;
        const QString name = html.mid(attrStart, i - attrStart).toLower();
        QString value;
        while (i < n && html[i].isSpace())
            ++i;
        if (i < n && html[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && html[i].isSpace())
                ++i;
            if (i < n && (html[i] == QLatin1Char('"') || html[i] == QLatin1Char('\''))) {
                const QChar quote = html[i++];
                const qsizetype valueStart = i;
                // Only the same quote ends the value, so a '>' inside it does not end the tag. If
                // the quote never closes, the whole thing counts as no tag.
                while (i < n && html[i] != quote)
                    ++i;
                if (i >= n)
                    return -1;
                value = html.mid(valueStart, i - valueStart);
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !html[i].isSpace() && html[i] != QLatin1Char('>'))
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        if (!name.isEmpty())
            tag.attributes.append({name, value});
    }
    return -1;
}

// Entities a link may hide its scheme behind.
QString decodedAttribute(const QString& value) {
    // Entities not listed here, such as numeric ones, stay as literal text. attributeText escapes
    // their '&' again on output, so a browser ends up with the same characters that were checked.
    // Trimming keeps leading blanks from disturbing the prefix tests.
    QString out = value;
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return out.trimmed();
}

} // namespace

// Walks the text once and writes as it goes. Tags are filtered one by one and not balanced, so a
// listed closing tag is written even without its opening one.
// "<b>hi</b><script>x</script><big>y</big>" becomes "<b>hi</b>y".
QString sanitizeMatrixHtml(const QString& html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    QString dropping; // the element whose content is being dropped
    while (i < n) {
        const QChar c = html[i];
        // Text is copied unchanged, because it is HTML already: escaping it here would turn an
        // existing "&amp;" into "&amp;amp;".
        if (c != QLatin1Char('<')) {
            if (dropping.isEmpty())
                out += c;
            ++i;
            continue;
        }
        // Comments are skipped before the dropping state is looked at, so a closing tag inside one
        // does not end a drop. A comment that never ends takes the rest of the text with it.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        Tag tag;
        const qsizetype next = readTag(html, i, tag);
        // Only the '<' is used up; what follows is read again as text. "1 < 2" becomes "1 &lt; 2".
        if (next < 0) {
            if (dropping.isEmpty())
                out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        i = next;
        // While an element is being dropped, only its own closing tag counts. If that never comes,
        // everything to the end is left out.
        if (!dropping.isEmpty()) {
            if (tag.closing && tag.name == dropping)
                dropping.clear();
            continue;
        }
        // A closing or self-closing tag has no content after it to drop, so it only disappears
        // itself.
        if (droppedWithContent(tag.name)) {
            if (!tag.closing && !tag.selfClosing)
                dropping = tag.name;
            continue;
        }
        const auto allowed = allowedTags().constFind(tag.name);
        if (allowed == allowedTags().constEnd())
            continue;
        if (tag.closing) {
            out += QStringLiteral("</") + tag.name + QLatin1Char('>');
            continue;
        }
        out += QLatin1Char('<') + tag.name;
        for (const auto& [name, value] : tag.attributes) {
            if (!allowed->contains(name))
                continue;
            // The checks and the output use the same decoded value, so what was tested is what
            // gets written, escaped anew.
            const QString decoded = decodedAttribute(value);
            // Only the attribute is refused: the link's tag and text stay, without a target.
            if (name == QLatin1String("href") && !allowedLink(decoded))
                continue;
            // Code blocks keep the class that names their language, such as "language-cpp"; other
            // class values are left out.
            if (name == QLatin1String("class") && !decoded.startsWith(QLatin1String("language-")))
                continue;
            out +=
                QLatin1Char(' ') + name + QStringLiteral("=\"") + attributeText(decoded) + QLatin1Char('"');
        }
        out += tag.selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
    }
    return out;
}

// Later writes win: a "msgtype" or "body" in others replaces the arguments, and a non-empty extra
// replaces an "extra" in others. A missing body is sent as an empty string.
boost::json::object messageToContent(const std::optional<QString>& body, const QString& type,
                                     const std::optional<boost::json::object>& others,
                                     const std::optional<boost::json::array>& extra) {
    boost::json::object out;
    out["msgtype"] = mj::str(type);
    out["body"] = mj::str(body.value_or(QString()));
    if (others) {
        for (const auto& [key, value] : *others)
            out[key] = value;
    }
    if (extra && !extra->empty())
        out["extra"] = *extra;
    return out;
}

boost::json::object messageFileContent(const QString& msgtype, const QString& name,
                                       const std::optional<QString>& url,
                                       const std::optional<boost::json::object>& info) {
    boost::json::object out;
    out["msgtype"] = mj::str(msgtype);
    out["body"] = mj::str(name);
    out["filename"] = mj::str(name);
    if (url)
        out["url"] = mj::str(*url);
    if (info)
        out["fileInfo"] = *info;
    else
        out["fileInfo"] = nullptr;
    return out;
}

// The object's class decides the kind before its own msgType() does: an image file is always
// "m.image", and music and voice files are both "m.audio". Other classes keep the type they
// report.
boost::json::object messengerFileToContent(const MessengerFile& file, const std::optional<QString>& url) {
    QString msgtype = file.msgType();
    if (dynamic_cast<const MessengerImageFile*>(&file))
        msgtype = QStringLiteral("m.image");
    else if (dynamic_cast<const MessengerMusicFile*>(&file) || dynamic_cast<const MessengerVoiceFile*>(&file))
        msgtype = QStringLiteral("m.audio");
    return messageFileContent(msgtype, file.name(), url, file.info());
}

boost::json::object messageImageContent(const QString& name, const MessengerImageFileInfo& imageInfo,
                                        const std::optional<QString>& url) {
    return messageFileContent(QStringLiteral("m.image"), name, url, imageInfo.toJson());
}

// The track stands at index 1 behind a cover and at index 0 without one, so a reader has to tell
// the entries apart by their "msgtype". The caption is the outer body, while the track's name is
// in its own entry.
boost::json::object messageAudioContent(const std::optional<boost::json::object>& cover, const QString& name,
                                        const std::optional<QString>& text,
                                        const std::optional<QString>& url) {
    boost::json::array extra;
    if (cover)
        extra.push_back(*cover);
    extra.push_back(messageFileContent(QStringLiteral("m.audio"), name, url, std::nullopt));
    boost::json::object out;
    out["msgtype"] = "m.music";
    out["body"] = mj::str(text.value_or(QString()));
    out["extra"] = std::move(extra);
    return out;
}

boost::json::object toMessage(const CmsDiscount& item) {
    return kindMessage("m.promotions_and_discounts_message", item.toJson());
}
boost::json::object toMessage(const CmsNews& item) {
    return kindMessage("m.news_message", item.toJson());
}
boost::json::object toMessage(const CmsStory& item) {
    return kindMessage("m.story_message", item.toJson());
}
boost::json::object toMessage(const BaseCmsActivity& item) {
    return kindMessage("m.activity_message", item.toJson());
}
boost::json::object toMessage(const DazezCalendarEvent& item) {
    return kindMessage("m.meeting_event", item.toJson());
}
// The user supplies its JSON already encoded as text. Passing through kindMessage would need an
// object and serialize it there.
boost::json::object toMessage(const ZanthUser& user) {
    boost::json::object out;
    out["msgtype"] = "m.contact";
    out["body"] = mj::str(user.matrixShareUserJsonEncoded());
    return out;
}

// The members of extra are written after the fixed ones and replace them where the names are
// equal.
boost::json::object generateRelatedToMap(const QString& eventId, const QString& relType,
                                         const std::optional<boost::json::object>& extra) {
    boost::json::object relation;
    relation["rel_type"] = mj::str(relType);
    relation["event_id"] = mj::str(eventId);
    if (extra) {
        for (const auto& [key, value] : *extra)
            relation[key] = value;
    }
    boost::json::object out;
    out["m.relates_to"] = std::move(relation);
    return out;
}

// The relation travels as the others argument and so lands at the top level:
// {"msgtype":"m.text","body":text,"m.relates_to":{"rel_type":"m.thread","event_id":root}}.
boost::json::object commentContent(const QString& text, const QString& rootEventId) {
    return messageToContent(text, QStringLiteral("m.text"),
                            generateRelatedToMap(rootEventId, QStringLiteral("m.thread")));
}

boost::json::object threadStatusChangedContent(const QString& eventId) {
    return generateRelatedToMap(eventId, QStringLiteral("m.replace"));
}

// The first kind that matches wins. A shared item is read into its model and written again through
// toMessage, so the result has the members the model writes; other events give their stored
// content as it is.
boost::json::object Event::contentJson() const {
    if (isContact())
        return toMessage(asContact());
    if (isActivity())
        return toMessage(asBaseActivity());
    if (isMeeting())
        return toMessage(asMeeting());
    if (isStories())
        return toMessage(asStory());
    if (isNews())
        return toMessage(asNews());
    if (isDiscount())
        return toMessage(asDiscount());
    return content();
}

// The order of the steps matters: the edit replaces the base, the flag and the reply's quote are
// laid over it, and only then is the result copied into "m.new_content". The relation comes last
// and is written at the outer level only.
boost::json::object parseMessageContent(boost::json::object content, const std::optional<Event>& editTo,
                                        const std::optional<Event>& replyTo, bool onBehalfOfChannel) {
    boost::json::object map = std::move(content);
    if (editTo) {
        // Taken out before map is overwritten. It is the only member of the given content that an
        // edit carries over; a missing body becomes null.
        const boost::json::value body = map.contains("body") ? map.at("body") : boost::json::value(nullptr);
        map = editTo->contentJson();
        map["msgtype"] = mj::str(editTo->messageType());
        map["body"] = body;
    }
    // Set before the copy for an edit is made, so it appears in the new content as well.
    if (onBehalfOfChannel)
        map["on_behalf_of_channel"] = true;
    if (replyTo) {
        map["format"] = "org.matrix.custom.html";
        QString quoted;
        // An empty formatted body counts as none, and the plain body is quoted, escaped. The
        // user's own HTML is quoted without being cut to the subset.
        if (const auto formatted = mj::string(replyTo->content(), "formatted_body");
            formatted && !formatted->isEmpty())
            quoted = replyTo->isMine() ? *formatted : sanitizeMatrixHtml(*formatted);
        else
            quoted = escapedLines(replyTo->body());
        // Removes the quote inside the quoted message, so replies to replies do not pile up. This
        // works after sanitizing only because "mx-reply" is an allowed tag; otherwise the markers
        // would be gone and the older quote's text would stay.
        quoted = withoutReplyBlock(quoted);
        const QString own = mj::string(map, "formatted_body")
                                .value_or(escapedLines(mj::string(map, "body").value_or(QString())));
        // The link to the quoted message needs the room id. Without one no quote is written, but
        // the reply relation below still is.
        if (const auto roomId = replyTo->roomId()) {
            const QString html =
                QStringLiteral("<mx-reply><blockquote><a href=\"") + kPermalinkPrefix + *roomId +
                QLatin1Char('/') + replyTo->eventId() + QStringLiteral("\">In reply to</a> <a href=\"") +
                kPermalinkPrefix + replyTo->senderId() + QStringLiteral("\">") + replyTo->senderId() +
                QStringLiteral("</a><br>") + quoted + QStringLiteral("</blockquote></mx-reply>") + own;
            map["formatted_body"] = mj::str(html);
        }
    }
    if (editTo) {
        // Copied before the "* " is added, so the mark shows only in the outer text that clients
        // without edit support display. The edited message's own relation is taken out of the
        // copy.
        boost::json::object newContent = map;
        newContent.stable_erase("m.relates_to");
        map["m.new_content"] = std::move(newContent);
        if (const auto formatted = mj::string(map, "formatted_body"))
            map["formatted_body"] = mj::str(QStringLiteral("* ") + *formatted);
    }
    // A plain message leaves here with any relation it brought, such as the thread of
    // commentContent. Past this point "m.relates_to" is replaced as a whole.
    if (!editTo && !replyTo)
        return map;
    boost::json::object relation;
    // An edit that is also a reply gets both in one object: "m.in_reply_to" names the quoted
    // event, "event_id" and "rel_type" the edited one.
    if (replyTo) {
        boost::json::object inReplyTo;
        inReplyTo["event_id"] = mj::str(replyTo->eventId());
        relation["m.in_reply_to"] = std::move(inReplyTo);
    }
    if (editTo) {
        relation["event_id"] = mj::str(editTo->eventId());
        relation["rel_type"] = "m.replace";
    }
    map["m.relates_to"] = std::move(relation);
    return map;
}

// Photos and music received, written again.

boost::json::object PhotoMessage::content() const {
    const MessengerImageFileInfo info{mimeType, size, width, height, blurhash};
    boost::json::array extra;
    // One photo is written as an album with a single entry: the file name and url are in the
    // entry, the caption is the outer body.
    extra.push_back(messageImageContent(name, info, url));
    boost::json::object out;
    out["msgtype"] = "m.multiphotos";
    out["body"] = mj::str(caption.value_or(QString()));
    out["extra"] = std::move(extra);
    return out;
}

// Wraps the rebuilt content in an event with the photo's id, sender and room, so it can be handled
// like one from the timeline. Reactions are set to an empty group, not carried over.
Event PhotoMessage::toEvent() const {
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.content = content();
    init.eventId = id;
    init.originServerTsMs = dateTime.toMSecsSinceEpoch();
    init.senderId = senderId;
    init.roomId = roomId;
    init.reactions = ReactionGroups();
    return Event(std::move(init));
}

// The cover is a file of its own, with its own name, url and image data; without one, "extra"
// holds just the track.
boost::json::object AudioMessage::content() const {
    std::optional<boost::json::object> coverEntry;
    if (cover) {
        const MessengerImageFileInfo info{cover->mimeType, cover->size, cover->width, cover->height,
                                          cover->blurhash};
        coverEntry = messageImageContent(cover->name, info, cover->url);
    }
    return messageAudioContent(coverEntry, name, caption, url);
}

// The time is passed as milliseconds since the epoch, which does not depend on the time zone
// dateTime is held in.
Event AudioMessage::toEvent() const {
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.content = content();
    init.eventId = id;
    init.originServerTsMs = dateTime.toMSecsSinceEpoch();
    init.senderId = senderId;
    init.reactions = ReactionGroups();
    return Event(std::move(init));
}

} // namespace zanth::messenger
