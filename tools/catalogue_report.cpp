/*
 * Turns the figure table into three texts: tab-separated lines, one JSON object per line, and an
 * SVG sheet. Each report walks the case indices in order, reads the shared table through figures()
 * and returns a string, leaving the writing of files to its caller. The small helpers fix how
 * numbers, names and path elements are spelled, so a change in one of them shows in every report
 * that uses it. The table and the JSON run to kShapesCount, the sheet to kCatalogueCount.
 */
#include "catalogue_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "tiling/catalogue.h"

namespace tavrik::tools {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// heading added later; the last return serves values outside the enum's names.
const char* headingName(Heading h) {
    switch (h) {
    case Heading::east: return "east";
    case Heading::north: return "north";
    case Heading::west: return "west";
    case Heading::southWest: return "southWest";
    case Heading::south: return "south";
    case Heading::southEast: return "southEast";
    }
    return "?";
}

// The format must take exactly one double. At most 63 characters come back, as snprintf cuts off
// the rest.
std::string format(const char* fmt, double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, x);
    return buffer;
}

// Rounded to 1e-9, without trailing zeros, never "-0".
std::string jsonNumber(double x) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(x)) return "null";
    double r = std::round(x * 1e9) / 1e9;
    // Looks idle but drops the sign of a negative zero, which compares equal to 0: -2e-10 rounds
    // to -0 and would otherwise be written "-0".
    if (r == 0) r = 0;
    // The fixed nine decimals put a point ahead of the zeros, so stripping stops there and whole
    // numbers keep theirs: 100 becomes "100.000000000", then "100.", then "100".
    std::string s = format("%.9f", r);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Returns the text with its quotes. Bytes from 0x80 up pass unchanged, so UTF-8 names stay UTF-8.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A move to (0, 1) followed by a close gives [["M", 0, 1], ["Z"]]; an empty list gives []. A close
// carries no coordinates, so its x and y are left out.
std::string jsonElements(const std::vector<PathElement>& elements) {
    std::string out = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
        const PathElement& e = elements[i];
        if (i) out += ", ";
        switch (e.kind) {
        case PathElement::Kind::move: out += "[\"M\", " + jsonNumber(e.x) + ", " + jsonNumber(e.y) + "]"; break;
        case PathElement::Kind::line: out += "[\"L\", " + jsonNumber(e.x) + ", " + jsonNumber(e.y) + "]"; break;
        case PathElement::Kind::close: out += "[\"Z\"]"; break;
        }
    }
    return out + "]";
}

std::string axisText(Axis a) { return std::string(a.kind == Axis::Kind::vertex ? "vertex " : "edge ") + std::to_string(a.index); }

// Works for element text and for attributes in double quotes; a single quote is not escaped. Going
// character by character keeps the ampersands of the replacements from being escaped again.
std::string xmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// The header names the columns in the order the loop writes them, so a new column needs both
// places. The last four are counts of path elements, not the paths themselves. Any change of
// format here also changes the text that the snapshot is compared with.
std::string catalogueTable() {
    std::ostringstream out;
    out << "# case\traw\tname\tn\tvariants\taxis\theading\tarea\tangle\tpattern\tpattern2\tstar\tstar2\n";
    const FigureTable& table = figures();
    for (int i = 0; i < kShapesCount; ++i) {
        const Shapes kind = Shapes(i);
        const Figure& f = table[kind];
        out << i << '\t' << shapes::rawValue(kind) << '\t' << f.name << '\t' << f.vertices.size() << '\t' << f.variantCount << '\t'
            << axisText(f.axis) << '\t' << headingName(f.heading) << '\t' << format("%.6f", f.area()) << '\t'
            << format("%.6f", f.angle()) << '\t' << f.pattern->pathElements.size() << '\t' << f.pattern->pathElements2.size() << '\t'
            << f.starPattern->pathElements.size() << '\t' << f.starPattern->pathElements2.size() << '\n';
    }
    return out.str();
}

// The objects stand one to a line without an enclosing array, so a reader parses each line by
// itself.
std::string catalogueJson() {
    std::ostringstream out;
    const FigureTable& table = figures();
    for (int i = 0; i < kShapesCount; ++i) {
        const Shapes kind = Shapes(i);
        const Figure& f = table[kind];
        out << "{\"case\": " << i << ", \"raw\": " << shapes::rawValue(kind) << ", \"name\": " << jsonString(f.name)
            << ", \"n\": " << f.vertices.size() << ", \"vertices\": [";
        // The separator is written before every item but the first, so an empty list leaves plain
        // brackets.
        for (size_t k = 0; k < f.vertices.size(); ++k)
            out << (k ? ", " : "") << "[" << jsonNumber(f.vertices[k].x) << ", " << jsonNumber(f.vertices[k].y) << "]";
        out << "], \"dividends\": [";
        for (size_t k = 0; k < f.dividends.size(); ++k) out << (k ? ", " : "") << f.dividends[k];
        out << "], \"variantCount\": " << f.variantCount << ", \"axis\": [\""
            << (f.axis.kind == Axis::Kind::vertex ? "vertex" : "edge") << "\", " << f.axis.index << "], \"heading\": \""
            << headingName(f.heading) << "\", \"area\": " << jsonNumber(f.area()) << ", \"angle\": " << jsonNumber(f.angle())
            << ", \"pattern\": " << jsonElements(f.pattern->pathElements) << ", \"pattern2\": " << jsonElements(f.pattern->pathElements2)
            << ", \"starPattern\": " << jsonElements(f.starPattern->pathElements)
            << ", \"starPattern2\": " << jsonElements(f.starPattern->pathElements2) << "}\n";
    }
    return out.str();
}

std::string contactSheetSvg() {
    // Of the 172 units of cell height, 8 lie above the box, 120 are the box and 44 remain for the
    // caption.
    constexpr int columns = 12, cellW = 150, cellH = 172, box = 120;
    const int rows = (kCatalogueCount + columns - 1) / columns;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << columns * cellW << "\" height=\"" << rows * cellH
        << "\" viewBox=\"0 0 " << columns * cellW << " " << rows * cellH << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<style>text{font-family:DejaVu Sans,sans-serif;font-size:10px;text-anchor:middle}"
        << ".o{fill:#f3efe4;stroke:#333;stroke-width:1}.p{fill:none;stroke:#b03a2e;stroke-width:1.2}"
        << ".s{fill:none;stroke:#2060b0;stroke-width:0.8}.r{stroke-dasharray:3 2}</style>\n";
    const FigureTable& table = figures();
    for (int i = 0; i < kCatalogueCount; ++i) {
        const Shapes kind = Shapes(i);
        const Figure& f = table[kind];
        // Kind 13 falls in column 1 of row 1: cx = 150 + 75 = 225, cy = 172 + 8 + 60 = 240.
        const int cx = (i % columns) * cellW + cellW / 2, cy = (i / columns) * cellH + 8 + box / 2;
        // The bounds start inside out, so the first vertex sets all four.
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Vertex& v : f.vertices) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const double scale = box / std::max({x1 - x0, y1 - y0, 1e-9});
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        // Maps a figure's point to the sheet, and serves outline and patterns alike so that they
        // stay aligned. The y term is subtracted because SVG counts y downwards: in cell 0, with
        // the centre at the origin and a scale of 60, (1, 1) becomes "135.00,8.00".
        auto pt = [&](double x, double y) {
            return format("%.2f", cx + (x - mx) * scale) + "," + format("%.2f", cy - (y - my) * scale);
        };
        out << "<g><title>" << i << " " << xmlEscape(shapes::caseName(kind)) << "</title>\n<polygon class=\"o\" points=\"";
        for (const Vertex& v : f.vertices) out << pt(v.x, v.y) << " ";
        out << "\"/>\n";
        // An empty list writes no element at all. The class "p r" takes the rules of both p and r,
        // so a second pattern has the first one's colour, but dashed.
        auto path = [&](const std::vector<PathElement>& elements, const char* cls) {
            if (elements.empty()) return;
            out << "<path class=\"" << cls << "\" d=\"";
            for (const PathElement& e : elements) {
                if (e.kind == PathElement::Kind::close) out << "Z ";
                else out << (e.kind == PathElement::Kind::move ? "M" : "L") << pt(e.x, e.y) << " ";
            }
            out << "\"/>\n";
        };
        // SVG paints in document order, so the star pattern lies over the ordinary one, and both
        // over the outline.
        path(f.pattern->pathElements, "p");
        path(f.pattern->pathElements2, "p r");
        path(f.starPattern->pathElements, "s");
        path(f.starPattern->pathElements2, "s r");
        out << "<text x=\"" << cx << "\" y=\"" << cy + box / 2 + 16 << "\">" << i << " " << xmlEscape(f.name) << "</text></g>\n";
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace tavrik::tools
