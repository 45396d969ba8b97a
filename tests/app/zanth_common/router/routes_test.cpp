// The route-name constants against the route tree: every constant names a route of the tree with
// that very path segment, and every route of the tree stands in exactly one group.
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/routes.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace zanth;

TEST(Routes, EachConstantIsARouteOfTheTreeAndEachRouteIsInOneGroup) {
    const RouteTable tree = declareRouteTree();
    QSet<QString> seen;
    for (const RouteConstant& route : Routes::all()) {
        const QString name(route.name);
        SCOPED_TRACE(name.toStdString());
        const int index = tree.indexOf(name);
        ASSERT_GE(index, 0) << "no route of that name";
        EXPECT_EQ(tree.at(index).path, QString(route.path));
        EXPECT_FALSE(seen.contains(name)) << "in two groups";
        seen << name;
    }
    QStringList missing;
    for (const QString& name : tree.names()) {
        if (!seen.contains(name))
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    EXPECT_EQ(QString(Routes::media.camera), "camera");
    EXPECT_EQ(QString(Routes::media.pdfViewPath), "pdf");
    EXPECT_EQ(QString(Routes::profile.payslips), "payslips");
}
