#pragma once

#include <QObject>
#include <QUrl>

namespace zanth {

// The router as the stores below it see it: the current location and its changes.
class NavigationLocation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Path and query of the current location.
    virtual QUrl uri() const = 0;

Q_SIGNALS:
    void locationChanged();
};

} // namespace zanth
