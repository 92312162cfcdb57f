/*
 * Turns moves, lines and loops into path elements at the end of one pattern list, from direct
 * calls or from recipe text. Text passes through a reader into an interpreter, which has the
 * recipe work out the points and hands each step to a sink that calls the same methods a builder
 * would, so both routes obey the same rules. A recipe keeps references to the figure's vertices
 * and to the list, so both must outlive it.
 */
#include "figures/recipe.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/check.h"

namespace tavrik {

// Only a continuing recipe waits for an entry move. A cleared list has none, so there even a first
// move to M(0) is appended.
Recipe::Recipe(const Figure& figure, std::vector<PathElement>& list, double t, ListStart start)
    : vertices_(figure.vertices), list_(list), t_(t), entryPending_(start == ListStart::continues) {
    if (start == ListStart::clears) list_.clear();
}

Vertex Recipe::V(int i) const {
    TAVRIK_CHECK(n() > 0, "recipe on a figure without vertices");
    // The remainder of a negative index is negative in C++, hence the added n and second
    // remainder: with n = 6, index -1 gives -1, then 5.
    return vertices_[size_t(((i % n()) + n()) % n())];
}

Vertex Recipe::M(int i) const {
    TAVRIK_CHECK(n() > 0, "recipe on a figure without vertices");
    return edgeMidpoint(vertices_, ((i % n()) + n()) % n());
}

// V wraps its index, so the last edge correctly ends at vertex 0.
Vertex Recipe::X(int i, int j) const { return Pattern::rayIntersection(V(i), V(i + 1), V(j), V(j + 1), t_); }

Vertex Recipe::X(Vertex p, Vertex q, Vertex r, Vertex s) const { return Pattern::rayIntersection(p, q, r, s, t_); }

void Recipe::append(PathElement e) {
    // Any appended element ends the wait for the entry move, so a later move to M(0) is kept as a
    // real one.
    entryPending_ = false;
    list_.push_back(e);
}

Recipe& Recipe::move(Vertex p) {
    const Vertex m0 = M(0);
    // Compared with a small tolerance because the point is a computed midpoint. After an entry
    // move, loop({0, 3}) drops its own move, while loop({1, 2}) starts elsewhere and is appended
    // whole.
    if (entryPending_ && std::abs(p.x - m0.x) < 1e-12 && std::abs(p.y - m0.y) < 1e-12) {
        entryPending_ = false;
        return *this;
    }
    append(PathElement::move(p));
    return *this;
}

Recipe& Recipe::moveAgain(Vertex p) {
    append(PathElement::move(p));
    return *this;
}

Recipe& Recipe::line(Vertex p) {
    append(PathElement::line(p));
    return *this;
}

Recipe& Recipe::close() {
    append(PathElement::close());
    return *this;
}

Recipe& Recipe::loop(std::initializer_list<int> edges) { return loop(std::span<const int>(edges.begin(), edges.size())); }

Recipe& Recipe::loop(std::span<const int> e) {
    TAVRIK_CHECK(e.size() >= 2, "a loop needs two edges");
    move(M(e[0]));
    for (size_t k = 0; k < e.size(); ++k) {
        if (k > 0) line(M(e[k]));
        // The remainder pairs the last edge with the first: {0, 2, 3} gives X(0,2), X(2,3) and
        // X(3,0), each after its own midpoint, and the close then leads back to M(0).
        line(X(e[k], e[(k + 1) % e.size()]));
    }
    return close();
}

namespace {

// A small reader for the notation; recipes are fixed program text, so any
// error is a programming error.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    void skipSpace() {
        while (i_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[i_])) || s_[i_] == ';')) ++i_;
    }
    bool done() {
        skipSpace();
        return i_ >= s_.size();
    }
    bool take(std::string_view word) {
        skipSpace();
        // Nothing but space is consumed on a mismatch, which lets the interpreter try one word
        // after another at the same place.
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }
    void expect(std::string_view word) { TAVRIK_CHECK(take(word), "malformed recipe"); }
    double real() {
        skipSpace();
        double value = 0;
        // U+2212 takes three bytes in UTF-8, and from_chars knows only the ASCII minus, so the
        // sign is stripped here and applied to the result.
        const bool negative = s_.substr(i_, 3) == "\u2212";
        if (negative) i_ += 3;
        const auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), value);
        TAVRIK_CHECK(ec == std::errc(), "malformed recipe number");
        // from_chars stops at the first character that is not part of the number, so reading
        // resumes at the comma or bracket.
        i_ = size_t(end - s_.data());
        return negative ? -value : value;
    }
    int integer() {
        skipSpace();
        int sign = 1;
        // A minus may be written as U+2212, as the notation does.
        if (s_.substr(i_, 3) == "\u2212") {
            sign = -1;
            i_ += 3;
        } else if (i_ < s_.size() && s_[i_] == '-') {
            sign = -1;
            ++i_;
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), value);
        TAVRIK_CHECK(ec == std::errc(), "malformed recipe number");
        i_ = size_t(end - s_.data());
        return sign * value;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

template <typename Sink>
void interpret(const Recipe& r, std::string_view text, Sink&& sink) {
    Reader in(text);
    // Reads one point in any of the four spellings. Their opening characters differ, so the order
    // of the attempts does not matter.
    auto point = [&]() -> Vertex {
        if (in.take("M(")) {
            const int i = in.integer();
            in.expect(")");
            return r.M(i);
        }
        if (in.take("X(")) {
            const int i = in.integer();
            in.expect(",");
            const int j = in.integer();
            in.expect(")");
            return r.X(i, j);
        }
        if (in.take("V[")) {
            const int i = in.integer();
            in.expect("]");
            return r.V(i);
        }
        if (in.take("(")) {
            const double x = in.real();
            in.expect(",");
            const double y = in.real();
            in.expect(")");
            return {x, y};
        }
        TAVRIK_CHECK(false, "unknown point in recipe");
        return {};
    };
    while (!in.done()) {
        if (in.take("move(")) {
            const Vertex p = point();
            in.expect(")");
            sink.move(p);
        } else if (in.take("line(")) {
            const Vertex p = point();
            in.expect(")");
            sink.line(p);
        } else if (in.take("close")) {
            sink.close();
        } else if (in.take("loop(")) {
            // The first edge is read unconditionally, so an empty loop() stops as a malformed
            // number; a single edge gets through here and is stopped by the check in loop.
            std::vector<int> edges{in.integer()};
            while (in.take(",")) edges.push_back(in.integer());
            in.expect(")");
            sink.loop(edges);
        } else {
            TAVRIK_CHECK(false, "unknown step in recipe");
        }
    }
}

}  // namespace

Recipe& Recipe::run(std::string_view text) {
    // Forwards to the recipe's own methods, so the entry move is absorbed for text just as for
    // direct calls.
    struct Sink {
        Recipe& r;
        void move(Vertex p) { r.move(p); }
        void line(Vertex p) { r.line(p); }
        void close() { r.close(); }
        void loop(const std::vector<int>& e) { r.loop(std::span<const int>(e)); }
    } sink{*this};
    interpret(*this, text, sink);
    return *this;
}

std::vector<PathElement> evaluateRecipe(const Figure& figure, double t, std::string_view text) {
    std::vector<PathElement> out;
    // Clearing mode keeps a leading move(M(0)) in the result.
    Recipe r(figure, out, t, ListStart::clears);
    r.run(text);
    return out;
}

Recipe strapworkRecipe(Figure& figure, ListStart start) {
    return Recipe(figure, figure.pattern->pathElements, Figure::defaultPatternAngle, start);
}

Recipe starRecipe(Figure& figure, ListStart start) {
    return Recipe(figure, figure.starPattern->pathElements, Figure::defaultStarPatternAngle, start);
}

void runRecipes(Figure& figure, ListStart start, std::string_view pattern, std::string_view star) {
    // Each list gets its own recipe, and with it its own contact angle and its own pending entry
    // move.
    strapworkRecipe(figure, start).run(pattern);
    starRecipe(figure, start).run(star);
}

void buildFromRecipes(Figure& figure, std::vector<int> weights, Heading heading, std::string_view pattern, std::string_view star) {
    // The weights come first, since the recipes take their points from the figure's vertices.
    figure.setDividends(std::move(weights));
    figure.heading = heading;
    runRecipes(figure, ListStart::continues, pattern, star);
}

}  // namespace tavrik
