#pragma once

#include <QString>

#include <functional>

namespace zanth::workspace {

// Where the home page's controls lead; the module fills it from the router. An empty one does
// nothing.
struct HomeNavigation {
    // Pushes a named route.
    std::function<void(const QString& routeName)> push;
    std::function<void(const QString& url)> openUrl;
    std::function<void(const QString& roomId)> openRoom;
    // The messenger page, with the chat tab chosen.
    std::function<void()> allChannels;
    std::function<void()> allNews;
    // The Dazez Notes password entry.
    std::function<void()> passEntry;
};

} // namespace zanth::workspace
