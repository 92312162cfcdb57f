/*
 * Holds one table row against a figure, the catalogue's or one built on the spot by the row's
 * function. Differences are recorded as non-fatal failures, so a single run shows them all.
 */
#include "kind_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "figure_checks.h"
#include "recipe_matchers.h"
#include "tiling/catalogue.h"

namespace tavrik::testing_support {

void expectKind(const KindExpectation& row) {
    SCOPED_TRACE(std::string(shapes::caseName(row.kind)));
    std::unique_ptr<Figure> own;
    const Figure* f = &figures()[row.kind];
    if (row.build) {
        // own must live to the end of the function, since f points to it after a build.
        own = std::make_unique<Figure>(row.kind, std::string(shapes::displayName(row.kind)));
        row.build(*own);
        for (const auto& finding : checkFigure(*own)) ADD_FAILURE() << checkName(finding.check) << ": " << finding.detail;
        f = own.get();
    }
    EXPECT_EQ(f->dividends, row.dividends);
    EXPECT_EQ(f->vertices.size(), row.dividends.size());
    EXPECT_EQ(f->heading, row.heading);
    EXPECT_EQ(f->variantCount, row.variantCount);
    // Only the weights are set here, giving an independent axis to compare with.
    Figure plain(row.kind, "");
    plain.setDividends(row.dividends);
    EXPECT_EQ(f->axis, plain.axis) << "the axis is the one the weights give";
    EXPECT_TRUE(patternsMatch(*f, row.pattern, row.star));
}

}  // namespace tavrik::testing_support
