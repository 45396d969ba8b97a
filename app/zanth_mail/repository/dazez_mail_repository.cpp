/*
 * Turns each mail operation into one HTTP request whose outcome comes back as a load result. The
 * methods are not coroutines themselves: they build the URL and request data at once, then return
 * the task of loadListResult or loadResult. Each hands that helper a failure text, a parser for
 * the JSON reply, a lambda that sends the request and a converter from the reply to the result.
 * The stores await these tasks and keep the data; paging and folder choice are theirs too.
 */
#include "dazez_mail_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::mail {

namespace {

// Carries the reply's total, page and limit over beside the items, so R may be any reply type with
// those three fields.
template <typename T, typename R> ListLoadResult<T> listOf(const R& reply, QList<T> items) {
    return ListLoadResult<T>::success(std::move(items), reply.total, reply.page, reply.limit);
}

} // namespace

DazezMailRepository::DazezMailRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(api), m_userErrors(userErrors) {}

// Plain concatenation: the backend URL has to come without a trailing slash, or the path would
// start with two.
QString DazezMailRepository::baseUrl() const {
    return m_api.backendUrl() + QStringLiteral("/") + QStringLiteral("lumo-email") + QStringLiteral("/api/v1");
}

QCoro::Task<ListLoadResult<Mailbox>> DazezMailRepository::fetchMailboxes() {
    // The request lambda may run after this method has returned its task. It therefore captures
    // the client's address and a copy of the URL, not references to locals or this repository.
    ApiClient* api = &m_api;
    const QString url = baseUrl() + QStringLiteral("/folders");
    return loadListResult<Mailbox, MailboxesResponse>(
        m_userErrors, QStringLiteral("Не удалось загрузить почтовые ящики"),
        [](const boost::json::value* json) { return MailboxesResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const MailboxesResponse& reply) {
            // Starts from an empty list only to get the paging numbers filled in; the items are
            // then replaced or removed below.
            ListLoadResult<Mailbox> result = listOf(reply, QList<Mailbox>());
            // No data or no mailboxes stay none: the store reads that as an empty list.
            if (reply.data && reply.data->mailboxes)
                result.items = *reply.data->mailboxes;
            else
                result.items.reset();
            return result;
        },
        QStringLiteral("Загрузка почтовых ящиков"));
}

QCoro::Task<ListLoadResult<MailboxCustomFolder>> DazezMailRepository::fetchCustomFolders(MailboxLink link) {
    ApiClient* api = &m_api;
    const QString url = baseUrl() + QStringLiteral("/folders/custom");
    // The link goes out as the JSON body and is serialized into the capture here, so the request
    // does not depend on the `link` parameter living on.
    return loadListResult<MailboxCustomFolder, MailboxCustomFoldersResponse>(
        m_userErrors, QStringLiteral("Не удалось загрузить пользовательские почтовые папки"),
        [](const boost::json::value* json) { return MailboxCustomFoldersResponse::fromJson(json); },
        [api, url, body = link.toJson()]() { return api->post(url, boost::json::value(body)); },
        [](const MailboxCustomFoldersResponse& reply) { return listOf(reply, reply.data); },
        QStringLiteral("Загрузка почтовых папок"));
}

QCoro::Task<ListLoadResult<MailboxMessage>> DazezMailRepository::fetchMessages(MailboxLink link, int page,
                                                                              QString folderTitle) {
    ApiClient* api = &m_api;
    const QString url = baseUrl() + QStringLiteral("/email");
    // Page numbers start at 0, as MailboxState counts them. The descending date order is what puts
    // the newest messages first, and `ps` must stay the constant that MailboxState::takePage
    // compares with: it takes a page shorter than kPageSize for the last one.
    const QueryParameters query{{QStringLiteral("page"), QString::number(page)},
                                {QStringLiteral("ps"), QString::number(kPageSize)},
                                {QStringLiteral("sortcolumn"), QStringLiteral("date")},
                                {QStringLiteral("sortorder"), QStringLiteral("descending")}};
    // The title goes only into the failure text, not the request; without one, the caption of the
    // link's type stands in.
    if (folderTitle.isEmpty())
        folderTitle = mailbox_link_type::title(link.rel);
    return loadListResult<MailboxMessage, MailboxMessagesResponse>(
        m_userErrors,
        QStringLiteral("Не удалось загрузить письма из ") + QStringLiteral("папки «") + folderTitle + QStringLiteral("»"),
        [](const boost::json::value* json) { return MailboxMessagesResponse::fromJson(json); },
        [api, url, query, body = link.toJson()]() { return api->post(url, boost::json::value(body), {}, query); },
        [](const MailboxMessagesResponse& reply) { return listOf(reply, reply.data); },
        QStringLiteral("Загрузка писем"));
}

QCoro::Task<LoadResult<MailboxMessageDetails>> DazezMailRepository::fetchMessageDetails(QString href) {
    ApiClient* api = &m_api;
    // Built by hand and passed to send(), since the other POST calls here wrap their body in a
    // JSON value.
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = baseUrl() + QStringLiteral("/email/message");
    // The service takes the bare link as the body, not a JSON text of it.
    request.raw = href.toUtf8();
    return loadResult<MailboxMessageDetails, MailboxMessageDetailsResponse>(
        m_userErrors, QStringLiteral("Не удалось загрузить детали письма"),
        [](const boost::json::value* json) { return MailboxMessageDetailsResponse::fromJson(json); },
        [api, request]() { return api->send(request, QStringLiteral("POST: ")); },
        [](const MailboxMessageDetailsResponse& reply) {
            // The details are handed on just as the reply holds them, with no check here that
            // there are any.
            LoadResult<MailboxMessageDetails> result;
            result.data = reply.data;
            return result;
        },
        QStringLiteral("Загрузка деталей письма"));
}

QCoro::Task<LoadResult<bool>> DazezMailRepository::cleanTrash(MailboxLink link) {
    ApiClient* api = &m_api;
    const QString url = baseUrl() + QStringLiteral("/email/clean/trash");
    // The converter ignores the reply's content: a reply that reaches it becomes `true`, which
    // DazezMailState::cleanTrash publishes as its payload.
    return loadResult<bool, BaseResponse>(
        m_userErrors, QStringLiteral("Не удалось очистить корзину"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, body = link.toJson()]() { return api->post(url, boost::json::value(body)); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Очистка корзины"));
}

} // namespace zanth::mail
