/*
 * Reads typed values out of a parsed JSON object and writes lists back into one. The readers look
 * a key up, hand the conversion to the shared json and dates helpers, and report bad input by
 * throwing json::ReadError. Lists of objects are read in two steps: objectList finds the array,
 * then elementObject turns each entry into an object for the caller's own fromJson.
 */
#include "claim_json.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"

#include <string>

namespace zanth::claims::detail {

std::int64_t requiredInteger(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (json::isAbsent(v))
        throw json::ReadError("missing \"" + std::string(key) + "\"");
    // The fallback 0 is never the answer for a missing key, because that case has already thrown
    // above.
    return json::integer(o, key, 0);
}

std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(o.if_contains(key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

std::optional<QDateTime> optionalDate(const boost::json::object& o, boost::json::string_view key,
                                      const QTimeZone& zone) {
    return dates::str2DateTimeInZoneNullable(o, key, zone);
}

QDateTime dateOrNow(const boost::json::object& o, boost::json::string_view key, const QTimeZone& zone) {
    if (std::optional<QDateTime> date = optionalDate(o, key, zone))
        return *date;
    // Only the fallback is rounded: a date that was read is returned as it stands, even off the
    // 5-minute grid.
    return ExtDateTime::round5Minutes(clock::now());
}

QList<StorageFile> readFiles(const boost::json::object& o, boost::json::string_view key) {
    QList<StorageFile> files;
    if (const boost::json::array* list = objectList(o, key)) {
        for (const boost::json::value& element : *list)
            files << StorageFile::fromJson(elementObject(element));
    }
    return files;
}

boost::json::array writeFiles(const QList<StorageFile>& files) {
    boost::json::array list;
    for (const StorageFile& file : files)
        list.push_back(file.toJson());
    return list;
}

QStringList readTexts(const boost::json::object& o, boost::json::string_view key) {
    QStringList texts;
    if (const boost::json::array* list = json::optionalArray(o, key)) {
        for (const boost::json::value& element : *list) {
            // One wrong element rejects the whole list, so a caller never works with a partly read
            // one.
            if (!element.is_string())
                throw json::ReadError("\"" + std::string(key) + "\" holds a value that is no text");
            texts << json::toQString(element.as_string());
        }
    }
    return texts;
}

boost::json::array writeTexts(const QStringList& texts) {
    boost::json::array list;
    for (const QString& text : texts)
        list.push_back(json::fromQString(text));
    return list;
}

const boost::json::array* objectList(const boost::json::object& o, boost::json::string_view key) {
    return json::optionalArray(o, key);
}

const boost::json::object& elementObject(const boost::json::value& element) {
    // The result is a reference, so the empty object must outlive the call, hence static. In the
    // other case the reference points into the element and is valid only as long as the parsed
    // document.
    static const boost::json::object empty;
    if (element.is_null())
        return empty;
    if (!element.is_object())
        throw json::ReadError("a list element is no object");
    return element.as_object();
}

} // namespace zanth::claims::detail
