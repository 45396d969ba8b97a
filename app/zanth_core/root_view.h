#pragma once

#include <QWidget>

namespace zanth {

// The application's root screen. Empty until the router comes.
class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
};

} // namespace zanth
