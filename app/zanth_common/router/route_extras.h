/*
 * Makes three types known to Qt's meta-type system, so that a QVariant can hold them by value.
 */
#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/services/network/request_response_log.h"

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(zanth::WithCallbackException)
Q_DECLARE_METATYPE(zanth::RequestResponseLog)
Q_DECLARE_METATYPE(zanth::PrettyJsonPageInit)
