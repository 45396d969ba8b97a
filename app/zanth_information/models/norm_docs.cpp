/*
 * Reads the regulations from a JSON resource into a list that is built once and shared by
 * reference.
 */
#include "norm_docs.h"
#include "zanth_common/utils/json_parse.h"

#include <QFile>

#include <boost/json.hpp>

namespace zanth::information {

const QList<NormDoc>& mockNormDocs() {
    // The first call reads the file, and every later one gets the same list. A file that cannot be
    // opened or parsed, or whose root is no array, leaves it empty for the whole run.
    static const QList<NormDoc> docs = [] {
        QList<NormDoc> list;
        QFile file(QStringLiteral(":/packages/zanth_information/assets/norm_docs.json"));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        boost::system::error_code error;
        const QByteArray bytes = file.readAll();
        const boost::json::value value = zanth::json::parseText(std::string_view(bytes.constData(), size_t(bytes.size())), error);
        if (error || !value.is_array())
            return list;
        for (const boost::json::value& entry : value.as_array()) {
            // An entry that is no object gives null for both fields. An entry is kept when title
            // and text are both strings, otherwise it is left out and the rest keep their order.
            const auto* o = entry.if_object();
            const auto* title = o ? o->if_contains("title") : nullptr;
            const auto* text = o ? o->if_contains("text") : nullptr;
            if (title && title->is_string() && text && text->is_string())
                list.append({QString::fromUtf8(title->as_string().c_str()), QString::fromUtf8(text->as_string().c_str())});
        }
        return list;
    }();
    return docs;
}

} // namespace zanth::information
