#include "cipherbridge_types.h"

#include <boost/json.hpp>

namespace cipherbridge {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

boost::json::value toJson(const EncodableValue& value) {
    return std::visit(
        [](const auto& v) -> boost::json::value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> ||
                                 std::is_same_v<T, double>) {
                return v;
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray utf8 = v.toUtf8();
                return boost::json::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                boost::json::array bytes;
                for (char c : v)
                    bytes.emplace_back(static_cast<std::int64_t>(static_cast<unsigned char>(c)));
                return bytes;
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                boost::json::array list;
                for (const auto& item : v)
                    list.push_back(toJson(item));
                return list;
            } else {
                boost::json::object object;
                for (const auto& entry : v) {
                    QString key;
                    if (const auto* text = entry.key.template getIf<QString>())
                        key = *text;
                    else
                        key = QString::fromStdString(boost::json::serialize(toJson(entry.key)));
                    const QByteArray utf8 = key.toUtf8();
                    object[boost::json::string_view(
                        utf8.constData(), static_cast<std::size_t>(utf8.size()))] = toJson(entry.value);
                }
                return object;
            }
        },
        value.variant());
}

template <typename T> EncodableValue optionalValue(const std::optional<T>& v) {
    return v ? EncodableValue(*v) : EncodableValue();
}

} // namespace

EncodableValue RequestOptions::toChannelValue() const {
    EncodableValue body;
    if (requestBody.is<QString>() || requestBody.is<QByteArray>()) {
        body = requestBody;
    } else if (requestBody.is<EncodableMap>()) {
        body = QString::fromStdString(boost::json::serialize(toJson(requestBody)));
    }
    EncodableValue headerMap;
    if (headers) {
        EncodableMap map;
        for (const auto& [name, value] : *headers)
            map.push_back({name, value});
        headerMap = std::move(map);
    }
    return EncodableMap{
        {"url", optionalValue(url)},
        {"headers", headerMap},
        {"queryParams", optionalValue(queryParams)},
        {"requestBody", body},
        {"formData", optionalValue(formData)},
        {"mediaType", optionalValue(mediaType)},
    };
}

EncodableValue CryptOptions::toChannelValue() const {
    return EncodableMap{{"secret", secret}, {"iv", iv}, {"data", data}};
}

HttpResponse HttpResponse::make(int statusCode, HeaderList headers, QByteArray body) {
    if (statusCode < 100)
        throw HttpArgumentError("Invalid status code " + std::to_string(statusCode) + ".");
    return HttpResponse{statusCode, std::move(headers), std::move(body)};
}

QString HttpResponse::header(const QString& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace cipherbridge
