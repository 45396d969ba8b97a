#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::workspace {

class HomePageState;
class HomeTabsState;

struct HomePagesContext {
    KitContext* kit = nullptr;
    HomePageState* state = nullptr;
    HomeTabsState* tabs = nullptr;
};

// The home tab: the product's title over the sections whose data exists.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(HomePagesContext context, QWidget* parent = nullptr);

    static QString title(bool isVesk);

private:
    HomePagesContext m_context;
};

} // namespace zanth::workspace
