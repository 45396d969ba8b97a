#pragma once

#include "home_navigation.h"

#include <QWidget>

namespace zanth {
class KitContext;
class HomeNewsSource;
} // namespace zanth

namespace zanth::workspace {

class HomePageState;

// The important news: placeholders while they load, a retry after a failure, a word when there
// are none, else at most `count` cards.
class HomeNewsSection : public QWidget {
    Q_OBJECT
public:
    HomeNewsSection(KitContext& kit, HomePageState& state, HomeNavigation navigation, bool withTitle, int count,
                    QWidget* parent = nullptr);

    static QString emptyText() { return QStringLiteral("Новых новостей пока нет."); }
    static QString errorText() { return QStringLiteral("Не удалось получить новости"); }

private:
    void rebuild();

    KitContext& m_kit;
    HomePageState& m_state;
    int m_count;
    QWidget* m_content = nullptr;
};

} // namespace zanth::workspace
