#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class TextView;
class ZanthClickable;
} // namespace zanth

namespace zanth::ideas {

// A tappable rounded card of an effect figure: the title with the information icon, and the value
// under it when there is one. Its ground is a theme slot, so it follows a theme switch.
class IdeaEffectStatistic : public QWidget {
    Q_OBJECT
public:
    enum class Ground { grey, green };

    IdeaEffectStatistic(KitContext& kit, QString title, std::optional<QString> value, Ground ground,
                        std::function<void()> onTap, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const;
    ZanthClickable* clickable() const { return m_clickable; }

private:
    TextView* m_value = nullptr;
    ZanthClickable* m_clickable = nullptr;
    QString m_title;
};

} // namespace zanth::ideas
