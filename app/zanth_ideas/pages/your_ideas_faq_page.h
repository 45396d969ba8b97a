#pragma once

#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QList>
#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
class ZanthCloseCircleButton;
class ZanthHorizontalDotsIndicator;
class ZanthTextReadMore;
} // namespace zanth

namespace zanth::ideas {

class YourIdeaFaqState;

struct YourIdeaFaq {
    int id = 0;
    QString question;
    QString answer;
};

// The screen's own store: it starts the shared position over when the screen opens and closes.
class YourIdeasFaqPageStateLocal {
public:
    explicit YourIdeasFaqPageStateLocal(YourIdeaFaqState* faq) : m_faq(faq) {}
    void initialize();
    void dispose();

private:
    QPointer<YourIdeaFaqState> m_faq;
};

// The service's rules and its frequent questions, two pages turned by the button below them, by a
// sideways swipe or by the arrow keys; the cross closes the screen from either page.
class YourIdeasFAQPage : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeasFAQPage(YourIdeasPagesContext context, QWidget* parent = nullptr);
    ~YourIdeasFAQPage() override;

    static QString description(const QString& serviceName);
    static const QList<YourIdeaFaq>& faqs();

    QStackedWidget* pages() const { return m_pages; }
    ZanthActionButton* confirmButton() const { return m_confirm; }
    ZanthCloseCircleButton* closeButton() const { return m_close; }
    ZanthTextReadMore* rules() const { return m_rules; }
    // The height the rules are cut to so that the collapsed page fits without scrolling.
    int rulesCollapsedHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildMainSection();
    QWidget* buildFaqs();
    void rebuildRules();
    void rebuildBottom();
    void follow();
    void turnTo(int index);
    void handleConfirm();

    YourIdeasPagesContext m_context;
    YourIdeaFaqState* m_faq = nullptr;
    YourIdeasFaqPageStateLocal m_local;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_picture = nullptr;
    QWidget* m_heading = nullptr;
    QVBoxLayout* m_rulesSlot = nullptr;
    ZanthTextReadMore* m_rules = nullptr;
    int m_rulesHeight = -1;
    bool m_rulesExpanded = false;
    QVBoxLayout* m_bottom = nullptr;
    ZanthHorizontalDotsIndicator* m_dots = nullptr;
    ZanthActionButton* m_confirm = nullptr;
    ZanthCloseCircleButton* m_close = nullptr;
    std::optional<QPoint> m_pressedAt;
    int m_wheel = 0;
    QPropertyNotifier m_indexWatch;
    QPropertyNotifier m_expandedWatch;
};

} // namespace zanth::ideas
