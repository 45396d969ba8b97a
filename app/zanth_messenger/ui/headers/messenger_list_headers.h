#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class TextView;
class ZanthListTile;
} // namespace zanth

namespace zanth::messenger {

// A result section's header: the title with its count in parentheses and, with a toggle, "Все"
// while collapsed and "Свернуть" while expanded. Transparent until content scrolls under it,
// then in the app bar's colour.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    SectionHeader(KitContext& kit, QString title, std::optional<int> count, std::function<void()> toggle,
                  bool expanded, QWidget* parent = nullptr);

    static QString titleText(const QString& title, std::optional<int> count);
    QString shownTitle() const;
    // Null without a toggle.
    TextView* toggleView() const { return m_toggle; }
    void setPinned(bool pinned);
    bool isPinned() const { return m_pinned; }
    // The same header drawn pinned over scrolled content, with the same toggle.
    SectionHeader* pinnedCopy(QWidget* parent) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QString m_titleText;
    std::optional<int> m_count;
    std::function<void()> m_onToggle;
    bool m_expanded = false;
    TextView* m_title = nullptr;
    TextView* m_toggle = nullptr;
    bool m_pinned = false;
};

// A small upper-case heading over a page's group of rows ("ПАПКИ", "СПИСОК ЧАТОВ").
QWidget* makeSectionTitle(KitContext& kit, const QString& text);

// A row in the accent green with a leading glyph: "Добавить контакты", "Добавить чаты" and the like.
ZanthListTile* makeAccentActionRow(KitContext& kit, char32_t glyph, const QString& text, std::function<void()> onTap,
                                   std::optional<QString> semanticId = {});

} // namespace zanth::messenger
