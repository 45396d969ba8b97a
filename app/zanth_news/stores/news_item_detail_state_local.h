#pragma once

#include "zanth_common/models/content/cms_news.h"

#include <QObject>

#include <optional>

namespace zanth::news {

class NewsState;

// The detail page's own store: it makes the page's item current, by the item handed over or by
// its id; the page then follows the item store.
class NewsItemDetailStateLocal : public QObject {
    Q_OBJECT
public:
    NewsItemDetailStateLocal(std::int64_t newsId, NewsState* news, QObject* parent = nullptr)
        : QObject(parent), m_newsId(newsId), m_news(news) {}

    std::int64_t newsId() const { return m_newsId; }
    void initialize(const std::optional<CmsNews>& news);
    void dispose() {}

private:
    std::int64_t m_newsId;
    NewsState* m_news;
};

} // namespace zanth::news
