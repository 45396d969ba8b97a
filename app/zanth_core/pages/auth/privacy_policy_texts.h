#pragma once

#include <QStringList>

namespace zanth::privacy_policy {

// The privacy policy as paragraphs: the heading first, then the opening paragraphs and the
// numbered sections; section headings start with a digit and a dot.
QStringList mainFlavour(const QString& appName);
QStringList veskFlavour();

} // namespace zanth::privacy_policy
