// Every figure of the catalogue against the invariants all figures must meet.
// Where a kind's own construction breaks one, the exception tables in
// exceptions/ name it with the reason; an exception that no longer applies fails too.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/figure_checks.h"
#include "tiling/catalogue.h"

namespace tavrik {
namespace {

using testing_support::Check;

// One excused failure: this kind may fail this check, for this reason. Other checks on the same
// kind still count.
struct Exception {
    Shapes kind;
    Check check;
    const char* reason;
};

const std::vector<Exception>& exceptions() {
    // Each TAVRIK_EXCEPTION row of the included table becomes one braced entry here. The macro
    // adds the Shapes:: and Check:: qualifiers, so the rows use bare names, and it is undefined
    // again right after the include.
    static const std::vector<Exception> list = {
#define TAVRIK_EXCEPTION(kind, check, reason) {Shapes::kind, Check::check, reason},
#include "catalogue_exceptions.inc"
#undef TAVRIK_EXCEPTION
    };
    return list;
}

// The parameter is the kind's number, because Range counts integers; the test casts it back to
// Shapes.
class CatalogueFigure : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueFigure, MeetsEveryInvariantOrIsAListedException) {
    const Shapes kind = Shapes(GetParam());
    const Figure& f = figures()[kind];
    std::set<Check> excused;
    for (const Exception& e : exceptions())
        if (e.kind == kind) excused.insert(e.check);
    std::set<Check> failed;
    for (const auto& finding : testing_support::checkFigure(f)) {
        // Recorded even when excused: the loop over the exceptions below needs to see that each
        // excused check did fail. As a set, it counts several findings of one check once.
        failed.insert(finding.check);
        if (!excused.count(finding.check))
            ADD_FAILURE() << shapes::caseName(kind) << ": " << testing_support::checkName(finding.check) << ": " << finding.detail;
    }
    for (Check c : excused)
        EXPECT_TRUE(failed.count(c)) << shapes::caseName(kind) << ": exception " << testing_support::checkName(c)
                                     << " is listed but the check passes";
}

// Range leaves out its end, so the last kind tested is kShapesCount - 1.
INSTANTIATE_TEST_SUITE_P(AllKinds, CatalogueFigure, ::testing::Range(0, kShapesCount),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "_" + std::string(shapes::caseName(Shapes(row.param)));
                         });

// The test above gathers exceptions in a set, where a repeated row would vanish unnoticed, so
// repeats are caught here. A kind may appear again with a different check.
TEST(Catalogue, ExceptionsNameRealKindsOnceEach) {
    std::set<std::pair<int, Check>> seen;
    for (const Exception& e : exceptions()) {
        EXPECT_TRUE(seen.insert({int(e.kind), e.check}).second) << shapes::caseName(e.kind) << " listed twice";
        EXPECT_GT(std::string(e.reason).size(), 10u) << "each exception says why";
    }
}

// Mirror twins named by the catalogue carry mirrored weight lists.
TEST(Catalogue, MirrorTwinsHaveMirroredWeights) {
    std::map<std::string, Shapes> byName;
    for (Shapes k : shapes::all()) byName[std::string(shapes::displayName(k))] = k;
    // Gives the name a mirror twin would have, or an empty string. A swapped prefix counts only if
    // the catalogue has the result, so a name that merely starts with S or N falls through.
    // "Reverse Tilde" loses its first 8 characters and gives "Tilde".
    auto twinOf = [&](const std::string& name) -> std::string {
        auto swapPrefix = [&](const std::string& a, const std::string& b) -> std::string {
            if (name.rfind(a, 0) == 0) return b + name.substr(a.size());
            return "";
        };
        for (auto [a, b] : {std::pair{"Left ", "Right "}, {"Right ", "Left "}, {"S", "Ƨ"}, {"Ƨ", "S"}, {"N", "И"}, {"И", "N"}}) {
            std::string t = swapPrefix(a, b);
            if (!t.empty() && byName.count(t)) return t;
        }
        if (name.rfind("Reverse ", 0) == 0) return name.substr(8);
        return "";
    };
    int pairs = 0;
    for (const auto& [name, kind] : byName) {
        const std::string twin = twinOf(name);
        // The "Reverse " branch returns its name unchecked, so it is looked up here. This also
        // keeps byName[twin] from inserting an entry while the map is being walked.
        if (twin.empty() || !byName.count(twin)) continue;
        const Shapes other = byName[twin];
        // Counts names, not couples: a Left and Right couple adds two, while a "Reverse " name
        // adds one because its plain twin does not point back.
        ++pairs;
        EXPECT_TRUE(testing_support::mirroredWeights(figures()[kind].dividends, figures()[other].dividends))
            << name << " and " << twin;
    }
    RecordProperty("twinPairsChecked", pairs);
}

}  // namespace
}  // namespace tavrik
