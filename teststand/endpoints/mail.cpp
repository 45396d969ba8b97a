// The mail service in front of the Dazez Notes mailbox.
//
// /lumo-email/api/v1 (bearer; refused with MAIL-E0401 for a user without a Notes password, as the
// calendar's registrations say):
//   GET  /folders               the caller's mailbox: its owner and a link per standard folder
//   POST /folders/custom        body: the mailbox's "folders" link; the caller's own folders
//   POST /email?page&ps&sortcolumn&sortorder
//                               body: a folder's link; one page of its messages, newest first
//   POST /email/message         body: a message's href as it is; its details, and it is read now
//   POST /email/clean/trash     body: the mailbox's "trash" link; empties it
// An href that is not the caller's answers MAIL-E0403. GET /mail/remote/{name} stands for a picture
// on another server that a letter links to: it is recorded like any request.
//
// Fixture fixtures/mail/mail.json: the people, the subjects and bodies of generated letters, the
// mailboxes by login (folder sizes, unread ones among the generated, custom folders, letters of their
// own with HTML bodies, copies and attachments) and the default mailbox of everybody else. Dates
// count back from the stand's day; in a body "{standUrl}" becomes the stand's address and "{from}"
// the sender's name.
//
// Control (/_stand/mail/): GET state; POST unread {"href"}: the letter is unread again; POST messages
// {"login", "folder", "subject", "from"?, "date"?, "read"?, "body"?}: a letter on top of a folder;
// PUT broken-folder {"login", "on"}: the custom folders' reply carries one folder without "unid";
// GET fetched: {"fetched": [hrefs asked for at /email/message]}.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "json_fields.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace teststand {

namespace {

constexpr std::string_view kBase = "/lumo-email/api/v1";
// The page size the service serves at most, whatever "ps" asks.
constexpr std::int64_t kMaxPageSize = 1000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char of non-ASCII text can have.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// A value of another type counts as missing: {"login": 5} gives the fallback, not an error.
// Callers that must tell the two apart have to look at the value themselves.
std::string text(const boost::json::object& o, std::string_view key, std::string fallback = {}) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : fallback;
}

// The root of everything the mail service remembers between requests. The skeleton is created when
// the slot is absent, so the handlers can call as_object() and as_array() on "mailboxes", "broken"
// and "fetched" without testing them first.
boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["mail"];
    if (!slot.is_object())
        slot = boost::json::object{{"mailboxes", boost::json::object()},
                                   {"broken", boost::json::object()},
                                   {"fetched", boost::json::array()},
                                   {"nextId", 1}};
    return slot.as_object();
}

// The file is read once and kept in the service state, so it is read again only after seed() has
// dropped that state. A missing file or one that is not an object is kept as an empty object, and
// the mailboxes are then built from fallbacks.
const boost::json::object& fixture(Stand& stand) {
    static const boost::json::object empty;
    boost::json::value& slot = serviceState(stand)["fixture"];
    if (!slot.is_object()) {
        const auto read = stand.fixtures().readJson("mail/mail.json");
        slot = read && read->is_object() ? *read : boost::json::object();
    }
    return slot.is_object() ? slot.get_object() : empty;
}

// The reply to a successful read. The HTTP status is 200 here and in refusal() alike, so a client
// has to look at "success" to tell them apart.
Reply envelope(boost::json::value data, std::int64_t page = 0, std::int64_t total = 0, std::int64_t limit = 0) {
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"data", std::move(data)},
                                                {"page", page},
                                                {"total", total},
                                                {"limit", limit}});
}

// A refusal by the service itself: HTTP 200 with "success" false, one error and null data, without
// the paging fields of envelope().
Reply refusal(std::string_view code, std::string_view message) {
    return Reply::json(200, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                                                {"data", nullptr}});
}

// Also the answer to a link of the wrong kind or a body without an href, because the handlers
// compare the href with the expected one and do not look into why it differs.
Reply notTheCallers() {
    return refusal("MAIL-E0403", "Папка или письмо другого пользователя");
}

// Turns a key of the fixture's "people" into that person's object. A missing key, a key that is
// not a string and an unknown person all give null.
boost::json::value person(const boost::json::object& people, const boost::json::value* key) {
    if (!key || !key->is_string())
        return nullptr;
    if (const boost::json::value* p = people.if_contains(key->get_string()))
        return *p;
    return nullptr;
}

// Unknown people are left out rather than kept as null, so the result can be shorter than keys, or
// empty.
boost::json::array persons(const boost::json::object& people, const boost::json::array& keys) {
    boost::json::array out;
    for (const boost::json::value& key : keys)
        if (boost::json::value p = person(people, &key); !p.is_null())
            out.push_back(std::move(p));
    return out;
}

// Replaces every mark, resuming the search behind the inserted value. A value that itself contains
// the mark is therefore not expanded again, which would otherwise never end.
std::string withMark(std::string body, const std::string& mark, const std::string& value) {
    for (std::size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at + value.size()))
        body.replace(at, mark.size(), value);
    return body;
}

// A body's marks filled in: the stand's address, and the sender's name where the letter signs off.
std::string filledBody(std::string body, const std::string& standUrl, const boost::json::value& from) {
    // A null sender gives an empty name, so "{from}" disappears from the body instead of staying
    // visible.
    const boost::json::object* sender = from.if_object();
    const std::string name = sender ? text(*sender, "displayName") : std::string();
    return withMark(withMark(std::move(body), "{standUrl}", standUrl), "{from}", name);
}

std::string folderHref(const std::string& login, const std::string& folder) {
    return "notes://" + login + "/folder/" + folder;
}

// A stored letter: its row, its details and the folder it is in.
boost::json::object letter(Stand& stand, const std::string& login, const std::string& folder, const std::string& href,
                           const boost::json::object& given) {
    const boost::json::object& f = fixture(stand);
    static const boost::json::object none;
    const boost::json::object& people = f.if_contains("people") && f.at("people").is_object() ? f.at("people").get_object() : none;
    // A letter without a date is dated "today". A date that cannot be resolved is no error here:
    // iso stays empty, and the letter sorts behind the dated ones in the default order.
    const std::optional<QDateTime> date = stand.clock().resolve(text(given, "date", "today"));
    // UTC in a fixed-width format, so comparing two of these strings as text also orders them by
    // time. The sorting in messages() depends on that through "sortKey".
    const std::string iso =
        date ? date->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")).toStdString() : std::string();
    boost::json::object body;
    // Set before the content, since the body text needs the sender's name for its "{from}" mark.
    body["from"] = person(people, given.if_contains("from"));
    if (const boost::json::value* to = given.if_contains("to"); to && to->is_array())
        body["to"] = persons(people, to->get_array());
    // "cc" and "bcc", like "to" above, appear only when the letter gives them as an array;
    // otherwise the key is absent, not empty.
    for (const char* key : {"cc", "bcc"})
        if (const boost::json::value* list = given.if_contains(key); list && list->is_array())
            body[key] = persons(people, list->get_array());
    body["messageId"] = "<" + href.substr(href.rfind('/') + 1) + "." + login + "@go.lumo.test>";
    body["subject"] = text(given, "subject");
    body["href"] = href;
    // The thread is the letter's own href, so no two letters share one.
    body["threadId"] = href;
    body["attachment"] = given.if_contains("attachment") && given.at("attachment").is_bool() && given.at("attachment").get_bool();
    body["date"] = iso;
    // Ready-made content parts are taken as they are, without filling in any marks. Only the
    // simple "body" text goes through filledBody().
    if (const boost::json::value* content = given.if_contains("content"); content && content->is_array()) {
        body["content"] = *content;
    } else {
        body["content"] = boost::json::array{boost::json::object{{"data", filledBody(text(given, "body", "<p></p>"), stand.baseUrl(), body.at("from"))},
                                                                 {"contentType", "text/html; charset=UTF-8"},
                                                                 {"contentTransferEncoding", "quoted-printable"},
                                                                 {"contentID", nullptr},
                                                                 {"contentDisposition", "inline"}}};
    }
    // A letter is unread unless "read" is given as true; the generated ones set it explicitly.
    const bool read = given.if_contains("read") && given.at("read").is_bool() && given.at("read").get_bool();
    // The row shows one recipient, the first. It stays null when "to" is absent or none of its
    // people is known, and the emptiness test is needed because front() on an empty array is
    // undefined.
    boost::json::value firstTo = nullptr;
    if (body.contains("to") && !body.at("to").get_array().empty())
        firstTo = body.at("to").get_array().front();
    // The row copies its values out of body, so body is moved in the last element; a braced list
    // is evaluated from left to right.
    return boost::json::object{{"folder", folder},
                               {"sortKey", iso},
                               {"row", boost::json::object{{"subject", body.at("subject")},
                                                           {"href", href},
                                                           {"date", iso},
                                                           {"from", body.at("from")},
                                                           {"to", firstTo},
                                                           {"read", read}}},
                               {"body", std::move(body)}};
}

// The caller's mailbox, made from the fixture at its first request.
boost::json::object& mailboxOf(Stand& stand, const std::string& login) {
    boost::json::object& mailboxes = serviceState(stand)["mailboxes"].as_object();
    // Later requests get the stored mailbox, so read marks, added letters and an emptied trash
    // last until the next seed().
    if (boost::json::value* made = mailboxes.if_contains(login))
        return made->as_object();
    const boost::json::object& f = fixture(stand);
    const boost::json::object* listed = nullptr;
    if (const boost::json::value* all = f.if_contains("mailboxes"); all && all->is_object())
        if (const boost::json::value* own = all->get_object().if_contains(login); own && own->is_object())
            listed = &own->get_object();
    static const boost::json::object none;
    // The login's own entry wins, then the fixture's "default", then an empty spec. The empty one
    // still gives a mailbox, with an owner and the "folders" link but no letters.
    const boost::json::object& spec =
        listed ? *listed : (f.if_contains("default") && f.at("default").is_object() ? f.at("default").get_object() : none);
    // A missing list becomes an array of one, because generate() picks entries by index modulo the
    // size. A list in the fixture must hold at least one entry, and the subjects must be strings.
    const boost::json::array subjects = f.if_contains("subjects") && f.at("subjects").is_array() ? f.at("subjects").get_array() : boost::json::array{""};
    const boost::json::array bodies = f.if_contains("bodies") && f.at("bodies").is_array() ? f.at("bodies").get_array() : boost::json::array{"<p></p>"};
    std::vector<std::string> senders;
    if (const boost::json::value* people = f.if_contains("people"); people && people->is_object())
        for (const auto& [key, value] : people->get_object())
            if (key != text(spec, "owner"))
                senders.emplace_back(key);
    // Keeps the size above zero for the modulo in generate(), should the owner be the only person
    // or the fixture list nobody.
    if (senders.empty())
        senders.emplace_back("");

    boost::json::object mailbox;
    boost::json::value owner = nullptr;
    if (const boost::json::value* people = f.if_contains("people"); people && people->is_object() && spec.contains("owner"))
        owner = person(people->get_object(), spec.if_contains("owner"));
    // With no owner in the spec, or one that "people" does not know, the owner is made up from the
    // login, so the reply carries an owner object in either case.
    if (owner.is_null())
        owner = boost::json::object{{"displayName", login}, {"email", login + "@go.lumo.test"}, {"distinguishedName", "CN=" + login + "/O=Lumo"}, {"homeServer", "CN=Notes01/O=Lumo"}};
    mailbox["owner"] = owner;
    boost::json::array links;
    boost::json::object letters;
    // One counter for the whole mailbox, across all folders and the fixture's own letters, so no
    // number is used twice. Its last value is saved for controlAddMessage() to go on from.
    int serial = 0;
    // Adds count letters to a folder, newest first. Everything about a letter follows from its
    // index i, so the same fixture gives the same letters. unread lists the indexes of unread
    // letters; without it all of them are read.
    const auto generate = [&](const std::string& folder, std::int64_t count, const boost::json::array* unread) {
        for (std::int64_t i = 0; i < count; ++i) {
            const std::string href = "notes://" + login + "/" + folder + "/" + std::to_string(++serial);
            // Letters lie 197 minutes apart, counted back from 08:40. Letter 0 is 20 minutes back
            // at 08:20, letter 1 is 217 back at 05:03, and letter 3 is 611 back at 22:29 the day
            // before.
            const std::int64_t minutesBack = 20 + i * 197;
            const QDateTime at = stand.clock().at(0, QTime(8, 40)).addSecs(-minutesBack * 60);
            // The moment is written as text in the fixture's own date form, as letter() resolves
            // it from there. Letter 3 becomes "today-1 22:29" and letter 0 "today+0 08:20".
            const int days = int(stand.clock().today().daysTo(at.date()));
            std::string subject = std::string(subjects[std::size_t(i) % subjects.size()].as_string());
            // Only the first "{n}" is replaced, and 3 is the length of that mark. Letter 5 gets
            // the number 1005.
            if (const auto mark = subject.find("{n}"); mark != std::string::npos)
                subject.replace(mark, 3, std::to_string(1000 + i));
            const std::string& from = senders[std::size_t(i) % senders.size()];
            // The same shape as a letter in the fixture, so letter() serves both. In "sent" and
            // "drafts" the owner is the sender and the picked person the recipient; elsewhere it
            // is the other way round. Letters 3, 10, 17 and so on have an attachment.
            boost::json::object given{{"subject", subject},
                                      {"from", folder == "sent" || folder == "drafts" ? text(spec, "owner") : from},
                                      {"to", boost::json::array{folder == "sent" || folder == "drafts" ? from : text(spec, "owner")}},
                                      {"date", "today" + (days < 0 ? std::to_string(days) : "+" + std::to_string(days)) + " " +
                                                   at.time().toString(QStringLiteral("HH:mm")).toStdString()},
                                      {"read", !(unread && std::find(unread->begin(), unread->end(), boost::json::value(i)) != unread->end())},
                                      {"body", bodies[std::size_t(i) % bodies.size()]},
                                      {"attachment", i % 7 == 3}};
            // Letters 1, 4, 7 and so on get a copy to the person after their sender, wrapping
            // round at the end of the list.
            if (i % 3 == 1)
                given["cc"] = boost::json::array{senders[std::size_t(i + 1) % senders.size()]};
            letters[href] = letter(stand, login, folder, href, given);
        }
    };
    if (const boost::json::value* folders = spec.if_contains("folders"); folders && folders->is_object()) {
        // Only these four names are read from "folders". Their order is the order of the links and
        // also of the numbering, so changing it changes the hrefs of the generated letters.
        for (const char* rel : {"inbox", "drafts", "sent", "trash"}) {
            const boost::json::value* folder = folders->get_object().if_contains(rel);
            // A standard folder that the fixture leaves out gets no link at all, while one without
            // a "count" gets a link and no generated letters.
            if (!folder || !folder->is_object())
                continue;
            links.push_back(boost::json::object{{"rel", rel}, {"href", folderHref(login, rel)}});
            const boost::json::value* count = folder->get_object().if_contains("count");
            const boost::json::value* unread = folder->get_object().if_contains("unread");
            generate(rel, count && count->is_int64() ? count->get_int64() : 0,
                     unread && unread->is_array() ? &unread->get_array() : nullptr);
        }
    }
    // Added even when there are no custom folders; customFolders() accepts exactly this href.
    links.push_back(boost::json::object{{"rel", "folders"}, {"href", folderHref(login, "folders")}});
    boost::json::array custom;
    if (const boost::json::value* list = spec.if_contains("custom"); list && list->is_array()) {
        for (const boost::json::value& c : list->get_array()) {
            if (!c.is_object())
                continue;
            const std::string unid = text(c.get_object(), "unid");
            // A custom folder has two addresses: its own under "/custom/" and the one for its
            // messages under "/folder/". Its letters are stored with the unid as their folder
            // name, which is what the second address leads to.
            boost::json::object folder{{"rel", "folders"}, {"href", "notes://" + login + "/custom/" + unid}, {"unid", unid},
                                       {"name", text(c.get_object(), "name")}, {"links", boost::json::array()}};
            // With "noLinks" the folder is listed with an empty "links" array, although its
            // letters are still generated below.
            const bool noLinks = c.get_object().if_contains("noLinks") && c.get_object().at("noLinks").is_bool() && c.get_object().at("noLinks").get_bool();
            if (!noLinks)
                folder["links"] = boost::json::array{boost::json::object{{"rel", "messages"}, {"href", folderHref(login, unid)}}};
            custom.push_back(folder);
            const boost::json::value* count = c.get_object().if_contains("count");
            generate(unid, count && count->is_int64() ? count->get_int64() : 0, nullptr);
        }
    }
    if (const boost::json::value* own = spec.if_contains("messages"); own && own->is_array()) {
        for (const boost::json::value& m : own->get_array()) {
            if (!m.is_object())
                continue;
            // The fixture's own letters go on with the numbering after the generated ones, so
            // adding to a folder's count shifts their hrefs.
            const std::string folder = text(m.get_object(), "folder", "inbox");
            const std::string href = "notes://" + login + "/" + folder + "/" + std::to_string(++serial);
            letters[href] = letter(stand, login, folder, href, m.get_object());
        }
    }
    mailbox["links"] = std::move(links);
    mailbox["custom"] = std::move(custom);
    mailbox["letters"] = std::move(letters);
    mailbox["serial"] = serial;
    mailboxes[login] = std::move(mailbox);
    return mailboxes[login].as_object();
}

// Reads the calendar's state without creating it, so nobody is refused while that state is absent.
// The presence of the login decides; the value stored under it is not looked at.
bool withoutNotesPassword(Stand& stand, const std::string& login) {
    const boost::json::value* calendar = stand.state().if_contains("calendar");
    if (!calendar || !calendar->is_object())
        return false;
    const boost::json::value* unregistered = calendar->get_object().if_contains("unregistered");
    return unregistered && unregistered->is_object() && unregistered->get_object().contains(login);
}

// The caller, or the refusal of a caller the service cannot read the mailbox of.
std::optional<std::string> caller(const Request& request, Stand& stand, Reply& refused) {
    // Signed in by e-mail or by login, the mailbox is the login's: the part before "@".
    std::string login = lower(auth::bearerToken(request, stand)->login);
    login = login.substr(0, login.find('@'));
    // refused is filled only together with an empty result, so handlers return it right away and
    // otherwise leave it alone.
    if (withoutNotesPassword(stand, login)) {
        refused = refusal("MAIL-E0401", "Не задан пароль Dazez Notes");
        return std::nullopt;
    }
    return login;
}

// The slash at the end of the prefix matters: without it "user1" would also own the hrefs of
// "user10". An href shorter than the prefix just compares unequal.
bool owns(const std::string& login, std::string_view href) {
    const std::string prefix = "notes://" + login + "/";
    return href.substr(0, prefix.size()) == prefix;
}

// The href of the link a body carries; empty for a body of another shape.
std::string linkHref(const Request& request) {
    const auto body = request.json();
    if (!body || !body->is_object())
        return {};
    return text(body->get_object(), "href");
}

Reply folders(const Request& request, Stand& stand) {
    Reply refused;
    const auto login = caller(request, stand, refused);
    if (!login)
        return refused;
    // Usually the first request of a client, but not a required one: any handler that needs the
    // mailbox builds it through mailboxOf().
    const boost::json::object& mailbox = mailboxOf(stand, *login);
    boost::json::object shown{{"owner", mailbox.at("owner")}, {"links", mailbox.at("links")}};
    return envelope(boost::json::object{{"mailboxes", boost::json::array{shown}}}, 0, 1, 1);
}

Reply customFolders(const Request& request, Stand& stand) {
    Reply refused;
    const auto login = caller(request, stand, refused);
    if (!login)
        return refused;
    const std::string href = linkHref(request);
    if (href != folderHref(*login, "folders"))
        return notTheCallers();
    // A copy, so the broken folder is added to this reply alone and goes away as soon as the
    // control switches it off.
    boost::json::array list = mailboxOf(stand, *login).at("custom").get_array();
    if (serviceState(stand)["broken"].as_object().contains(*login))
        list.push_back(boost::json::object{{"href", "notes://" + *login + "/custom/broken"}, {"name", "Без идентификатора"}, {"links", boost::json::array()}});
    // Taken before the call, since list is moved in the same argument list and the order of
    // evaluating arguments is unspecified.
    const std::size_t total = list.size();
    return envelope(std::move(list), 0, std::int64_t(total), std::int64_t(total));
}

// An absent or empty item gives the fallback. Text that is no number, or one too large for the
// type, gives -1, which messages() turns into a 400. Trailing characters pass: "12abc" is read as
// 12.
std::int64_t number(const Request& request, std::string_view key, std::int64_t fallback) {
    const auto value = request.queryItem(key);
    if (!value || value->empty())
        return fallback;
    try {
        return std::stoll(*value);
    } catch (const std::exception&) {
        return -1;
    }
}

Reply messages(const Request& request, Stand& stand) {
    Reply refused;
    const auto login = caller(request, stand, refused);
    if (!login)
        return refused;
    const std::string href = linkHref(request);
    if (!owns(*login, href))
        return notTheCallers();
    const std::string prefix = folderHref(*login, "");
    // The href is the caller's but not a folder's, for example a letter's own. A folder link with
    // an unknown name gets past this and answers with an empty page and a total of 0.
    if (href.substr(0, prefix.size()) != prefix)
        return refusal("MAIL-E0404", "Папка не найдена");
    const std::string folder = href.substr(prefix.size());
    const std::int64_t page = number(request, "page", 0);
    // The capped size is also what the reply reports as "limit": for ps=5000 both are 1000.
    const std::int64_t size = std::min(number(request, "ps", 100), kMaxPageSize);
    // Bad paging is a real HTTP 400, unlike the refusals, which come with 200. Page 0 is the first
    // page and valid, whereas a size of 0 is refused.
    if (page < 0 || size <= 0)
        return Reply::json(400, boost::json::object{{"success", false},
                                                    {"errors", boost::json::array{boost::json::object{{"code", "MAIL-E0400"}, {"message", "page и ps — целые неотрицательные"}}}}});
    // Any value other than "ascending" means descending. "sortcolumn" is not read; the order is by
    // date in either case.
    const bool ascending = request.queryItem("sortorder").value_or("descending") == "ascending";
    // Pointers into the stored letters, so nothing may add or remove letters until the rows are
    // copied below.
    std::vector<const boost::json::object*> rows;
    for (const auto& [key, value] : mailboxOf(stand, *login).at("letters").get_object())
        if (value.get_object().at("folder").get_string() == folder)
            rows.push_back(&value.get_object());
    // Stable, so letters with the same date keep their stored order and do not change places
    // between pages.
    std::stable_sort(rows.begin(), rows.end(), [ascending](const boost::json::object* a, const boost::json::object* b) {
        const auto& ka = a->at("sortKey").get_string();
        const auto& kb = b->at("sortKey").get_string();
        return ascending ? ka < kb : kb < ka;
    });
    boost::json::array data;
    // With 250 rows, page 2 of size 100 covers rows 200 to 249. A page past the end gives an empty
    // list, with the total still right.
    for (std::int64_t i = page * size; i < std::int64_t(rows.size()) && i < (page + 1) * size; ++i)
        data.push_back(rows[std::size_t(i)]->at("row"));
    return envelope(std::move(data), page, std::int64_t(rows.size()), size);
}

Reply messageDetails(const Request& request, Stand& stand) {
    Reply refused;
    const auto login = caller(request, stand, refused);
    if (!login)
        return refused;
    // The raw body is the href, not JSON, so quotes or a trailing line break would make it a
    // different one.
    const std::string href = request.body;
    // Recorded before the checks, so foreign and unknown hrefs show up at /_stand/mail/fetched
    // too, and repeated ones as often as they were asked for. Callers refused by caller() leave no
    // trace here.
    serviceState(stand)["fetched"].as_array().push_back(boost::json::string(href));
    if (!owns(*login, href))
        return notTheCallers();
    boost::json::value* found = mailboxOf(stand, *login)["letters"].as_object().if_contains(href);
    if (!found)
        return refusal("MAIL-E0404", "Письмо не найдено");
    // The mark is kept in the stored row, which is what messages() serves, so the next page listed
    // shows the letter as read.
    found->as_object()["row"].as_object()["read"] = true;
    return envelope(boost::json::object{{"body", found->as_object().at("body")}});
}

Reply cleanTrash(const Request& request, Stand& stand) {
    Reply refused;
    const auto login = caller(request, stand, refused);
    if (!login)
        return refused;
    if (linkHref(request) != folderHref(*login, "trash"))
        return notTheCallers();
    boost::json::object& letters = mailboxOf(stand, *login)["letters"].as_object();
    // erase() fills the gap with another letter and returns its position, so the iterator must not
    // advance after erasing, or that letter would be skipped.
    for (auto it = letters.begin(); it != letters.end();) {
        if (it->value().as_object().at("folder").get_string() == "trash")
            it = letters.erase(it);
        else
            ++it;
    }
    // "data" is a plain true and there are no paging fields, so envelope() is not used.
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", true}});
}

Reply remotePicture(const Request&, Stand&) {
    // The reply is just the six-byte GIF signature with no image data behind it.
    return Reply::text(200, "GIF89a", "image/gif");
}

Reply controlState(const Request&, Stand& stand) {
    // A copy, because the fixture is taken out of the answer only; erasing it from the state
    // itself would make the next request read the file again.
    boost::json::object shown = serviceState(stand);
    shown.erase("fixture");
    return Reply::json(200, shown);
}

Reply controlUnread(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    const std::string href = text(*body, "href");
    // Exactly one field is allowed, so a misspelt or extra one is reported and not ignored.
    if (body->size() != 1 || href.empty())
        return Reply::error(400, "{\"href\": a letter's href}");
    // Only mailboxes that already exist are searched. A letter of a login that has made no request
    // yet, and had none added, answers 404 even if the fixture would produce it.
    for (auto& [login, mailbox] : serviceState(stand)["mailboxes"].as_object()) {
        if (boost::json::value* found = mailbox.as_object()["letters"].as_object().if_contains(href)) {
            found->as_object()["row"].as_object()["read"] = false;
            return Reply::noContent();
        }
    }
    return Reply::error(404, "no letter " + href);
}

Reply controlAddMessage(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    // The fields letter() reads, plus "login" and "folder". "content" is not among them, so a
    // letter added here gets its text from "body".
    static const std::vector<std::string> known{"login", "folder", "subject", "from", "to", "cc", "bcc", "date", "read", "body", "attachment"};
    for (const auto& [key, value] : *body)
        if (std::find(known.begin(), known.end(), std::string(key)) == known.end())
            return Reply::error(400, "unknown field " + std::string(key));
    // Lower-cased as in caller(), so "User1" here and at sign-in lead to the same mailbox.
    const std::string login = lower(text(*body, "login"));
    if (login.empty() || text(*body, "subject").empty())
        return Reply::error(400, "a letter needs its \"login\" and \"subject\"");
    // Checked here because letter() would accept an unresolvable date silently and store an empty
    // one.
    if (body->contains("date") && !stand.clock().resolve(text(*body, "date")))
        return Reply::error(400, "\"date\" is \"today+N HH:MM\"");
    // Builds the mailbox if need be, so the new letter is numbered after the fixture's. With 40
    // letters there, the first one added gets 41.
    boost::json::object& mailbox = mailboxOf(stand, login);
    const std::string folder = text(*body, "folder", "inbox");
    const std::int64_t serial = mailbox["serial"].as_int64() + 1;
    mailbox["serial"] = serial;
    const std::string href = "notes://" + login + "/" + folder + "/" + std::to_string(serial);
    boost::json::object given = *body;
    // The time now, to the second, puts the letter above all those with an earlier date. Leaving
    // it to letter() would give a bare "today" instead.
    if (!given.contains("date"))
        given["date"] = "today " + stand.clock().now().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    mailbox["letters"].as_object()[href] = letter(stand, login, folder, href, given);
    return Reply::json(200, boost::json::object{{"href", href}});
}

Reply controlBrokenFolder(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    const std::string login = lower(text(*body, "login"));
    const boost::json::value* on = body->if_contains("on");
    // Both fields and nothing else: the size test catches extra ones, the other tests catch a
    // missing or mistyped one.
    if (body->size() != 2 || login.empty() || !on || !on->is_bool())
        return Reply::error(400, "{\"login\": text, \"on\": flag}");
    // customFolders() only asks whether the login is present, so switching off removes the key
    // instead of storing false. The mailbox need not exist yet.
    boost::json::object& broken = serviceState(stand)["broken"].as_object();
    if (on->get_bool())
        broken[login] = true;
    else
        broken.erase(login);
    return Reply::noContent();
}

Reply controlFetched(const Request&, Stand& stand) {
    return Reply::json(200, boost::json::object{{"fetched", serviceState(stand)["fetched"]}});
}

// Drops the mailboxes, the broken flags, the recorded hrefs and the cached fixture together. The
// mailboxes are built again at their next use, with dates counted from the clock as it stands
// then.
void seed(Stand& stand) {
    stand.state().erase("mail");
    serviceState(stand);
}

std::string path(std::string_view tail) {
    return std::string(kBase) + std::string(tail);
}

void registerRoutes(Stand& stand) {
    stand.addDatedSeed(&seed);
    // Handlers that use caller() must be wrapped in requireBearer(), as caller() dereferences the
    // token without testing it. The picture and control routes do not use it and are registered
    // bare.
    stand.route("GET", path("/folders"), auth::requireBearer(&folders));
    stand.route("POST", path("/folders/custom"), auth::requireBearer(&customFolders));
    stand.route("POST", path("/email"), auth::requireBearer(&messages));
    stand.route("POST", path("/email/message"), auth::requireBearer(&messageDetails));
    stand.route("POST", path("/email/clean/trash"), auth::requireBearer(&cleanTrash));
    stand.route("GET", "/mail/remote/{name}", &remotePicture);
    stand.route("GET", "/_stand/mail", &controlState);
    stand.route("POST", "/_stand/mail/unread", &controlUnread);
    stand.route("POST", "/_stand/mail/messages", &controlAddMessage);
    stand.route("PUT", "/_stand/mail/broken-folder", &controlBrokenFolder);
    stand.route("GET", "/_stand/mail/fetched", &controlFetched);
}

// Constructed during static initialization, which hands over the name and registerRoutes();
// nothing else in this file refers to it.
const EndpointModule module("mail", &registerRoutes);

} // namespace

} // namespace teststand
