#pragma once

#include <QList>
#include <QWidget>

namespace zanth {

class GapLayout;

// A row or column with an empty box of `gap` after every child but the last (and after the last
// too with gapAfterLast). A gap of 0 or less adds no boxes; no children give an empty flex.
class Gap : public QWidget {
    Q_OBJECT
public:
    enum class MainAxisAlignment { start, center, end };
    enum class MainAxisSize { max, min };
    enum class CrossAxisAlignment { stretch, center, start, end };
    struct Settings {
        Qt::Orientation axis = Qt::Vertical;
        MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
        MainAxisSize mainAxisSize = MainAxisSize::max;
        CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::stretch;
        double gap = 8;
        bool gapAfterLast = false;
    };

    Gap(Settings settings, const QList<QWidget*>& children, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    GapLayout* gapLayout() const { return m_layout; }

private:
    Settings m_settings;
    GapLayout* m_layout = nullptr;
};

} // namespace zanth
