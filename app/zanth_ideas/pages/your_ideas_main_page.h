#pragma once

#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class PullToRefresh;
class ZanthCmsContentPageWrapper;
class ZanthClickable;
} // namespace zanth

namespace zanth::ideas {

// Two columns of cells 3 : 4, as high as their rows; the page scrolls, not the grid.
class YourIdeasTwoColumnGrid : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeasTwoColumnGrid(QWidget* parent = nullptr) : QWidget(parent) {}
    void setCells(QList<QWidget*> cells);
    const QList<QWidget*>& cells() const { return m_cells; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QList<QWidget*> m_cells;
};

// The main tab: what the service is, the card that creates an idea and the success stories.
class YourIdeasMainPage : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeasMainPage(YourIdeasPagesContext context, QWidget* parent = nullptr);

    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    QScrollArea* scrollArea() const { return m_scroll; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    ZanthClickable* createCard() const { return m_create; }
    YourIdeasTwoColumnGrid* storiesGrid() const { return m_grid; }
    // The retry or empty view of the stories; null while the grid shows.
    QWidget* storiesState() const { return m_storiesState; }

    // "Реализовано", " в марте 2025" when the story has its date.
    static QString releasedText(const SuccessIdea& story);

private:
    void showStories();

    YourIdeasPagesContext m_context;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    PullToRefresh* m_pull = nullptr;
    ZanthClickable* m_create = nullptr;
    QVBoxLayout* m_storiesBox = nullptr;
    YourIdeasTwoColumnGrid* m_grid = nullptr;
    QWidget* m_storiesState = nullptr;
};

} // namespace zanth::ideas
