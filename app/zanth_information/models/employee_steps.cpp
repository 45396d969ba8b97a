/*
 * Holds the fixed list of a new employee's steps and reads the text of each from a JSON resource.
 * The two are joined by position alone: entry n of the resource belongs to the step with index n.
 * Both are built at the first call and kept for the rest of the run.
 */
#include "employee_steps.h"
#include "zanth_common/utils/json_parse.h"

#include <QFile>

#include <boost/json.hpp>

namespace zanth::information {

// A step's index must equal its place in this list, since the path's layout looks steps up both
// ways. The alignment repeats left, right, centre, the order in which the connecting curves are
// drawn. A step added or removed also needs kCount changed.
const QList<EmployeeStep>& EmployeeSteps::values() {
    static const QList<EmployeeStep> steps = {
        {0, QStringLiteral("Общая информация"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::left, 0xE96A},
        {1, QStringLiteral("Первое знакомство"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::right, 0xE823},
        {2, QStringLiteral("Трудовой распорядок"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::centre, 0xE878},
        {3, QStringLiteral("Знакомство с наставником"), QStringLiteral("Ознакомиться не позднее 3го рабочего дня"), StepAlign::left, 0xE81D},
        {4, QStringLiteral("Информационные ресурсы"), QStringLiteral("Ознакомиться не позднее 7го рабочего дня"), StepAlign::right, 0xE819},
        {5, QStringLiteral("Мониторинг плана работы"), QStringLiteral("Еженедельно в течение адаптационного периода"), StepAlign::centre, 0xE879},
        {6, QStringLiteral("Внутренние правила"), QStringLiteral("Ознакомиться в первый рабочий месяц"), StepAlign::left, 0xE87A},
        {7, QStringLiteral("Обратная связь от наставника"),
         QStringLiteral("Не позднее 10 рабочих дней до окончания адаптационного периода"), StepAlign::right, 0xE87B},
        {8, QStringLiteral("Оценка результатов адаптации"),
         QStringLiteral("Не позднее 5 рабочих дней до окончания адаптационного периода"), StepAlign::centre, 0xE808},
    };
    return steps;
}

QList<StepBlock> EmployeeSteps::content(int index) {
    // The lambda runs once, at the first call. An empty result after a failed read is kept too, so
    // a later call does not try the file again.
    static const QList<QList<StepBlock>> steps = [] {
        QList<QList<StepBlock>> all;
        QFile file(QStringLiteral(":/packages/zanth_information/assets/employee_steps.json"));
        if (!file.open(QIODevice::ReadOnly))
            return all;
        // The parser gets a view into these bytes, so they must stay alive until it returns.
        const QByteArray bytes = file.readAll();
        boost::system::error_code error;
        const boost::json::value value = zanth::json::parseText(std::string_view(bytes.constData(), size_t(bytes.size())), error);
        if (error || !value.is_array())
            return all;
        // A key that is missing or holds no string gives an empty QString instead of an error, so
        // one bad field does not lose the block.
        const auto text = [](const boost::json::object& o, const char* key) {
            const auto* v = o.if_contains(key);
            return v && v->is_string() ? QString::fromUtf8(v->as_string().c_str()) : QString();
        };
        for (const boost::json::value& step : value.as_array()) {
            // A step that is not an array still adds its empty list below. Skipping it would move
            // the later steps' content one index down.
            QList<StepBlock> blocks;
            if (step.is_array())
                for (const boost::json::value& entry : step.as_array()) {
                    const auto* o = entry.if_object();
                    if (!o)
                        continue;
                    const QString kind = text(*o, "kind");
                    StepBlock block;
                    // Any kind other than "h" and "link", a missing one included, is shown as a
                    // bullet.
                    block.kind = kind == QLatin1String("h")      ? StepBlock::Kind::heading
                                 : kind == QLatin1String("link") ? StepBlock::Kind::link
                                                                 : StepBlock::Kind::bullet;
                    block.text = text(*o, "text");
                    block.link = text(*o, "link");
                    blocks << block;
                }
            all << blocks;
        }
        return all;
    }();
    // An index outside the resource's steps, such as -1, gives no blocks. The caller gets its own
    // list, which shares its data with the kept one until changed.
    return index >= 0 && index < steps.size() ? steps[index] : QList<StepBlock>();
}

} // namespace zanth::information
