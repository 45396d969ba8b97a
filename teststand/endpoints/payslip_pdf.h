#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace teststand {

// A one-page PDF (A4, Helvetica) with one line of text a row, in the document's own bytes: the
// stand's payslips are written for the dates they are asked for. Only printable ASCII is kept.
std::string onePagePdf(std::string_view title, const std::vector<std::string>& lines);

} // namespace teststand
