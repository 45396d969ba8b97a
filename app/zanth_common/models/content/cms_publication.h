#pragma once

#include "cms_base.h"

#include <boost/json/object.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace zanth {

// What a sport text and a help request carry beside the content base: whether it is pinned, its
// notifications, its folder, regions, sections and the day it goes to the archive.
struct CmsPublication {
    bool isPinned = false;
    bool successNotification = false;
    std::optional<bool> isSentNotification;
    std::optional<bool> messageNotification;
    std::optional<bool> topicNotification;
    bool deleted = false;
    std::optional<std::int64_t> folderId;
    QList<CmsRegion> regions;
    QString sections;
    std::optional<QDateTime> inArchiveDate;

    // Absent or null keys read as the defaults; throws json::ReadError on a value of the wrong type.
    void readPublication(const boost::json::object& json);
    // An unset optional key is left out.
    void writePublication(boost::json::object& json) const;
    bool samePublication(const CmsPublication& other) const;
};

} // namespace zanth
