/*
 * Builds the whole PDF in memory as one string: the page's drawing commands first, then five
 * numbered objects, then a cross-reference table and the trailer. The objects name each other by
 * number, so their order in the list is part of the format. Each text passes through pdfText
 * before it enters a drawing command.
 */
#include "payslip_pdf.h"

#include <cstdio>
#include <vector>

namespace teststand {

namespace {

// A PDF string literal: parentheses and backslashes escaped, anything outside ASCII dropped.
std::string pdfText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E)
            continue;
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string onePagePdf(std::string_view title, const std::vector<std::string>& lines) {
    std::string content = "BT /F1 20 Tf 56 780 Td (" + pdfText(title) + ") Tj ET\n";
    // Td counts from the page's lower left corner in each BT block, so rows step down from 740 by
    // 20: the third is at 700, the 37th at 20.
    int y = 740;
    for (const std::string& line : lines) {
        content += "BT /F1 12 Tf 56 " + std::to_string(y) + " Td (" + pdfText(line) + ") Tj ET\n";
        y -= 20;
    }
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended; object 1 starts at 9, the header's
        // length.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        // A cross-reference entry must be exactly 20 bytes, hence the padded offset and the space
        // before the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace teststand
