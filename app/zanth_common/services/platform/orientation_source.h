#pragma once

#include <QObject>

namespace zanth {

// The device's accelerometer as the camera page reads it: x and y in m/s², y up along the screen.
// A desktop has no motion sensor: no reading ever comes and the page's angle stays 0.
class OrientationSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void reading(double x, double y);
};

} // namespace zanth
