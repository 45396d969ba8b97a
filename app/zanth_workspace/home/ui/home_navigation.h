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
    // The workspace's calendar tab chosen.
    std::function<void()> calendarTab;
    // A news item's page by its id.
    std::function<void(const QString& newsId)> openNewsItem;
    // The user's profile and the full-text search.
    std::function<void()> profile;
    std::function<void()> search;
};

} // namespace zanth::workspace
