#pragma once

#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QWidget>

class QStackedWidget;

namespace zanth {
class CustomBottomNavigationBar;
}

namespace zanth::ideas {

class YourIdeasMainPage;
class YourIdeasFilteredPage;

// The ideas workspace: the main page, the idea list and the votings, all kept alive, switched by
// the bottom bar.
class YourIdeasWorkspacePage : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeasWorkspacePage(YourIdeasPagesContext context, QWidget* parent = nullptr);

    QStackedWidget* stack() const { return m_stack; }
    CustomBottomNavigationBar* bar() const { return m_bar; }
    YourIdeasMainPage* mainPage() const { return m_main; }
    YourIdeasFilteredPage* filteredPage() const { return m_filtered; }

private:
    void rebuildBar(int selected);
    void connectThemeSwitch();

    YourIdeasPagesContext m_context;
    QStackedWidget* m_stack = nullptr;
    CustomBottomNavigationBar* m_bar = nullptr;
    YourIdeasMainPage* m_main = nullptr;
    YourIdeasFilteredPage* m_filtered = nullptr;
};

} // namespace zanth::ideas
