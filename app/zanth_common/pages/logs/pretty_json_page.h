#pragma once

#include "logs_pages_context.h"

#include <QWidget>

class QScrollArea;

namespace zanth {

class TextView;
class ZanthIconButton;

// One set of headers or one body as indented JSON, with a button that jumps to its end.
class PrettyJsonPage : public QWidget {
    Q_OBJECT
public:
    PrettyJsonPage(LogsPagesContext context, PrettyJsonPageInit init, QWidget* parent = nullptr);

    QString shownText() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // Floats over the bottom right corner of the text.
    ZanthIconButton* jumpButton() const { return m_jump; }
    void jumpToEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeJumpButton();

    LogsPagesContext m_context;
    QScrollArea* m_scroll = nullptr;
    TextView* m_text = nullptr;
    ZanthIconButton* m_jump = nullptr;
};

} // namespace zanth
