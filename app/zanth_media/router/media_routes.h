#pragma once

class QWidget;

namespace zanth {

class RouteTable;
class ServiceRegistry;

// The builders and redirects of "camera" (/home/camera) and "pdf_view" (/services/pdf).
void installMediaRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth
