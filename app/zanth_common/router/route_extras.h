#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/network/request_response_log.h"

#include <QMetaType>
#include <QString>

namespace zanth {

// The formatted JSON of one request of the log, handed to its page.
struct PrettyJsonPageInit {
    QString title;
    QString json;
};

} // namespace zanth

Q_DECLARE_METATYPE(zanth::WithCallbackException)
Q_DECLARE_METATYPE(zanth::RequestResponseLog)
Q_DECLARE_METATYPE(zanth::PrettyJsonPageInit)
