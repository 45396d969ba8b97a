#pragma once

#include <QString>

namespace zanth::mail {

// A letter's HTML as the message page lays it out: every table, nested ones within it, becomes
// the notice "Не удалось отобразить таблицу", and scripts are dropped. One pass over the text.
QString prepareMailHtml(const QString& html);

} // namespace zanth::mail
