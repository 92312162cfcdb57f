// The catalogue table is kept as a snapshot so that any change to a figure
// shows in review as a diff of tests/figures/catalogue_table.txt. To accept a
// change, regenerate it with: build/default/tools/tavrik-catalogue --table > tests/figures/catalogue_table.txt

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue_report.h"

namespace tavrik {
namespace {

TEST(CatalogueSnapshot, TableMatchesTheCommittedSnapshot) {
    std::ifstream file(TAVRIK_SOURCE_DIR "/tests/figures/catalogue_table.txt", std::ios::binary);
    ASSERT_TRUE(file) << "snapshot missing";
    std::stringstream expected;
    expected << file.rdbuf();
    const std::string actual = tools::catalogueTable();
    if (actual == expected.str()) return;
    // Report the first differing line rather than two walls of text.
    std::istringstream a(actual), e(expected.str());
    std::string la, le;
    int line = 1;
    while (std::getline(a, la) && std::getline(e, le) && la == le) ++line;
    FAIL() << "line " << line << " differs\n  now:      " << la << "\n  snapshot: " << le;
}

TEST(CatalogueReport, JsonHasOneObjectPerKind) {
    const std::string json = tools::catalogueJson();
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 334);
    EXPECT_EQ(json.rfind("{\"case\": 0, \"raw\": 1, \"name\": \"Decagon\", \"n\": 10, \"vertices\": [[0, 0], [1, 0], ", 0), 0u);
    EXPECT_NE(json.find("\"name\": \"Bow\u00a0Tie\""), std::string::npos);
}

}  // namespace
}  // namespace tavrik
