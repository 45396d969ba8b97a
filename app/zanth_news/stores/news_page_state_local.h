#pragma once

#include <QObject>

namespace zanth::stories {
class StoriesState;
}

namespace zanth::news {

class NewsState;

// The news page's own store: it holds nothing, only starts the feed and the all-stories strip
// when the page opens and gives the stories back their main page's filter when it closes.
class NewsPageStateLocal : public QObject {
    Q_OBJECT
public:
    NewsPageStateLocal(NewsState& news, stories::StoriesState* stories, QObject* parent = nullptr);

    void initialize();
    void dispose();

private:
    NewsState& m_news;
    stories::StoriesState* m_stories;
    bool m_initialized = false;
};

} // namespace zanth::news
