#pragma once

// The document window's toolbar as data, without Qt: which items it allows,
// which it starts with and which it shows now, which tile item is selected,
// and the shown list kept in user defaults. Identifiers are UTF-8 strings
// compared byte for byte ("Bow Tie" holds a no-break space, fraction names
// hold superscript and subscript digits).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tiling/shapes.h"

namespace tavrik::toolbar {

// The tool identifiers.
inline constexpr std::string_view kShapes = "Shapes";
inline constexpr std::string_view kColor = "Color";
inline constexpr std::string_view kCount = "Count";
inline constexpr std::string_view kPattern = "Pattern";
inline constexpr std::string_view kLines = "Lines";
inline constexpr std::string_view kShape = "Shape";
inline constexpr std::string_view kScale = "Scale";
inline constexpr std::string_view kRotate = "Rotate";
inline constexpr std::string_view kShare = "Share";
// Spacers, made by the toolbar itself; they may occur more than once.
inline constexpr std::string_view kSpace = "Space";
inline constexpr std::string_view kFlexibleSpace = "FlexibleSpace";

// The name of the document window's toolbar, also the key of its defaults.
inline constexpr std::string_view kToolbarName = "TavrikToolbar";

bool isSpacer(std::string_view identifier);

// What an identifier stands for, as the item factory decides it: a tile kind
// (its case index), one of the tools, a spacer, or nothing known.
struct ItemKind {
    enum class Type { tile, tool, space, flexibleSpace, unknown };
    Type type = Type::unknown;
    int caseIndex = -1;  // tile kinds only
};

// The three identifier lists, made once for the process.
struct IdentifierLists {
    std::vector<std::string> allowed;     // 68 fixed entries, then the other kinds: 344
    std::vector<std::string> defaults;    // 26
    std::vector<std::string> selectable;  // the 333 kinds, position = case index
};
const IdentifierLists& identifierLists();

// The kind whose display name the identifier is, through the selectable list.
std::optional<Shapes> kindFor(std::string_view identifier);
ItemKind itemKind(std::string_view identifier);

// Where the shown list is remembered. The application backs it with
// QSettings; tests with a map.
class Settings {
public:
    virtual ~Settings() = default;
    virtual std::optional<std::vector<std::string>> stringList(std::string_view key) const = 0;
    virtual void setStringList(std::string_view key, const std::vector<std::string>& value) = 0;
};

// The shown list is one for all models on the same settings: a new list set
// in one is shown by the others too, which then run `changed`.
class Model {
public:
    // Restores the shown list from the settings, or starts with the defaults.
    explicit Model(Settings* settings = nullptr);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const std::vector<std::string>& allowed() const { return identifierLists().allowed; }
    const std::vector<std::string>& defaults() const { return identifierLists().defaults; }
    const std::vector<std::string>& selectable() const { return identifierLists().selectable; }
    const std::vector<std::string>& current() const { return current_; }

    // Shows these items, in this order, and remembers them. Identifiers that
    // are not allowed, and second occurrences of an item other than a
    // spacer, are left out.
    void setCurrent(const std::vector<std::string>& identifiers);

    // The selected item is kept as given even while no shown item has it,
    // so it lights up when the item is added back.
    const std::string& selectedItemIdentifier() const { return selected_; }
    void setSelectedItemIdentifier(std::string identifier) { selected_ = std::move(identifier); }

    // The defaults key of the shown list.
    static std::string settingsKey();

    // Another model on the same settings set a new list, now current here.
    std::function<void()> changed;

private:
    static std::vector<std::string> sanitized(const std::vector<std::string>& identifiers);

    Settings* settings_;
    std::vector<std::string> current_;
    std::string selected_;
};

}  // namespace tavrik::toolbar
