#pragma once

#include "zanth_motivation/pages/motivation_pages_context.h"

#include <QWidget>

namespace zanth {
class CustomBottomNavigationBar;
}

namespace zanth::motivation {

// The module's main page: the campaigns, the shop and the profile under a bottom bar. The tab's
// page is built anew at each switch.
class MotivationPage : public QWidget {
    Q_OBJECT
public:
    MotivationPage(MotivationPagesContext context, int tabIndex, QWidget* parent = nullptr);

    QWidget* tabPage() const { return m_tab; }
    CustomBottomNavigationBar* bar() const { return m_bar; }

private:
    void showTab(int index);

    MotivationPagesContext m_context;
    QWidget* m_tab = nullptr;
    CustomBottomNavigationBar* m_bar = nullptr;
    int m_shown = -1;
};

// The tabs' pages; each refreshes its store when made.
QWidget* makeCampaignsTab(const MotivationPagesContext& context, QWidget* parent);
QWidget* makeMarketTab(const MotivationPagesContext& context, QWidget* parent);
QWidget* makeProfileTab(const MotivationPagesContext& context, QWidget* parent);

} // namespace zanth::motivation
