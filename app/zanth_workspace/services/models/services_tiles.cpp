/*
 * Turns a set of facts about the user and deployment into the plain data of the services page:
 * sections holding blocks, which in turn hold tiles. The small builders at the top fill one tile
 * or block each, the section functions combine them and test the facts, and servicesSections()
 * picks the sections and appends the features' tiles. Nothing is kept between calls, so the same
 * facts give the same list. Order matters throughout, since the page draws sections, blocks and
 * tiles as they are listed.
 */
#include "services_tiles.h"

namespace zanth::workspace {

namespace {

QString picture(const char* file) {
    return QStringLiteral("packages/zanth_common/assets/images/services/") + QString::fromUtf8(file);
}

ServiceTile tile(const char* title, const QString& picture, int height, ServiceAction action) {
    ServiceTile t;
    t.title = QString::fromUtf8(title);
    t.picture = picture;
    t.height = height;
    t.action = action;
    return t;
}

// Fills left and right and leaves tiles empty; full() and row() do the reverse. A reader must
// therefore look at kind before choosing which lists to walk.
ServiceBlock columns(QList<ServiceTile> left, QList<ServiceTile> right) {
    ServiceBlock b;
    b.kind = ServiceBlock::Kind::columns;
    b.left = std::move(left);
    b.right = std::move(right);
    return b;
}

ServiceBlock full(ServiceTile t) {
    ServiceBlock b;
    b.kind = ServiceBlock::Kind::full;
    b.tiles = {std::move(t)};
    return b;
}

ServiceBlock row(QList<ServiceTile> tiles) {
    ServiceBlock b;
    b.kind = ServiceBlock::Kind::row;
    b.tiles = std::move(tiles);
    return b;
}

ServiceSection primary(const ServicesFacts& facts) {
    ServiceSection s{QStringLiteral("ServicesPage__primarySection"), QStringLiteral("Основные"), {}};
    // Heights are chosen so that both columns end level: 160 + 80 and 120 + 120 each make 260 with
    // the gap of 20. Changing one tile means adjusting its neighbours.
    s.blocks << columns({tile("Календарь", picture("calendar.png"), 160, ServiceAction::calendar),
                         tile("Плюшки", picture("motivation.png"), 80, ServiceAction::motivation)},
                        {tile("Задачи", picture("tasks.png"), 120, ServiceAction::tasks),
                         tile("Новости", picture("news.png"), 120, ServiceAction::news)});
    if (facts.showMail)
        s.blocks << full(tile("Почта", picture("mail.png"), 78, ServiceAction::mail));
    return s;
}

ServiceSection homies(const ServicesFacts& facts) {
    ServiceSection s{QStringLiteral("ServicesPage__homiesSection"), QStringLiteral("Для Кинсов"), {}};
    // The left column is fixed at 160 + 80 + 78 plus two gaps of 20, which is 358. The right one
    // reaches it as 120 + 120 + 78 + 40, or for a marketplace user as 169 + 169 + 20.
    const bool market = facts.marketPlaceUser;
    QList<ServiceTile> right;
    if (!market)
        right << tile("Личное страхование", picture("insurance.png"), 120, ServiceAction::insurance);
    // Without the insurance tile the other two grow so that both columns still end at 358.
    right << tile("Обучение", picture("study.png"), market ? 169 : 120, ServiceAction::education)
          << tile("Добрые дела", {}, market ? 169 : 78, ServiceAction::goodDeeds);
    s.blocks << columns({tile("Льготы и программы для сотрудников", picture("privileges.png"), 160,
                              ServiceAction::privileges),
                         tile("Спорт", picture("sport.png"), 80, ServiceAction::sport),
                         tile("Новому сотруднику", {}, 78, ServiceAction::newEmployee)},
                        right);
    // An empty optional never equals a value, so without a stored user this tile is left out.
    if (facts.domain == LoginDomain::go)
        s.blocks << full(tile("Здоровье", picture("health.png"), 78, ServiceAction::health));
    if (!market && !facts.travelUrl.isEmpty()) {
        ServiceTile travel = tile("Путешествия", picture("travel.png"), 78, ServiceAction::travel);
        // The line break is added only with a second line to follow, so an empty travelTitle
        // leaves a one-line title.
        if (!facts.travelTitle.isEmpty())
            travel.title += QLatin1Char('\n') + facts.travelTitle;
        s.blocks << full(travel);
    }
    return s;
}

ServiceSection secondary(const ServicesFacts& facts) {
    ServiceSection s{QStringLiteral("ServicesPage__secondarySection"), QStringLiteral("Остальные"), {}};
    ServiceTile ideas = tile("Светлица", picture("your_ideas.png"), 120, ServiceAction::ideas);
    ideas.semanticLabel = QStringLiteral("@idBusinessIdeaCard");
    s.blocks << columns(
        {tile("Заявки\nи справки", picture("requests.png"), 160, ServiceAction::selfServices),
         tile("Опросы", picture("quizzes_v2.png"), 80, ServiceAction::quizzes)},
        {tile("Информация", picture("information.png"), 120, ServiceAction::information), ideas});
    // Needs both flags. It opens the same action as the quizzes tile in the columns above, which
    // shows regardless of either flag.
    if (facts.showLegacyQuizzes && facts.showQuizzes)
        s.blocks << full(tile("Опросы NEW", picture("quizzes_v2.png"), 78, ServiceAction::quizzes));
    s.blocks << full(tile("Помощь Банка", picture("material_aid.png"), 78, ServiceAction::materialAid));
    s.blocks << row(
        {tile("Скидки и льготы",
              QStringLiteral("packages/zanth_common/assets/images/discount/discount_mobile_connection.png"),
              78, ServiceAction::discounts)});
    s.blocks << full(tile("Доска объявлений", picture("billboard.png"), 78, ServiceAction::billboards));
    return s;
}

// Takes no facts: its tiles are the same for each user. Both columns come to 150 + 120 + 20 = 290,
// with the tall tile at the top on the left and at the bottom on the right.
ServiceSection vesk() {
    ServiceSection s{QStringLiteral("ServicesPage__veskMainSection"), QStringLiteral("Основные"), {}};
    s.blocks << columns(
        {tile("Популярные материалы", picture("vesk/vesk_popular_materials.png"), 150,
              ServiceAction::popularMaterials),
         tile("Новости", picture("vesk/vesk_news.png"), 120, ServiceAction::news)},
        {tile("Светлица", picture("vesk/vesk_ideas.png"), 120, ServiceAction::ideas),
         tile("Стажировки и вакансии", picture("vesk/vesk_vacancies.png"), 150, ServiceAction::internships)});
    s.blocks << row(
        {tile("Афиша", picture("vesk/vesk_activities.png"), 150, ServiceAction::posterEvents),
         tile("Заказ справок", picture("vesk/vesk_certificates.png"), 150, ServiceAction::certificates)});
    s.blocks << full(tile("Опросы", picture("vesk/vesk_quizzes.png"), 80, ServiceAction::quizzes));
    return s;
}

} // namespace

// With vesk set, the flags for mail, health, travel and quizzes have no effect, as the functions
// that test them are not called. Either branch yields at least one section, which last() relies
// on.
QList<ServiceSection> servicesSections(const ServicesFacts& facts) {
    QList<ServiceSection> sections =
        facts.vesk ? QList<ServiceSection>{vesk()} : QList<ServiceSection>{primary(facts), homies(facts), secondary(facts)};
    // A feature's tiles close the last section, one full-width tile each.
    for (const ServiceTile& added : facts.featureTiles)
        sections.last().blocks << full(added);
    return sections;
}

// Gaps lie only between tiles: heights 160 and 80 give 260, a single tile gives its own height and
// an empty column gives 0.
int columnHeight(const QList<ServiceTile>& column) {
    int height = 0;
    for (const ServiceTile& t : column)
        height += t.height;
    if (column.size() > 1)
        height += kServicesRowGap * int(column.size() - 1);
    return height;
}

} // namespace zanth::workspace
