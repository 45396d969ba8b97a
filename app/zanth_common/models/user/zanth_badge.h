#pragma once

#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/utils/json.h"

#include <QBindable>
#include <QDateTime>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace zanth {

// A badge awarded to a user. `name` and `description` are observable; copies share them.
class ZanthBadge {
public:
    explicit ZanthBadge(std::int64_t id = 0);

    // Throws json::ReadError when "id" is missing or a value has the wrong type.
    static ZanthBadge fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // "name: …,\ndescription: …".
    QString toString() const;

    std::int64_t id = 0;
    std::optional<QString> upn;
    QDateTime assignedDate;
    // The badge's picture in the file storage.
    std::optional<StorageFile> fileInfo;

    QString name() const { return m_observed->name.value(); }
    void setName(const QString& name) { m_observed->name = name; }
    QBindable<QString> bindableName() { return &m_observed->name; }
    QString description() const { return m_observed->description.value(); }
    void setDescription(const QString& text) { m_observed->description = text; }
    QBindable<QString> bindableDescription() { return &m_observed->description; }

    bool operator==(const ZanthBadge& other) const;

private:
    struct Observed {
        QProperty<QString> name;
        QProperty<QString> description;
    };
    std::shared_ptr<Observed> m_observed;
};

size_t qHash(const ZanthBadge& badge, size_t seed = 0);

} // namespace zanth
