/*
 * Builds the toolbar's identifier lists from the tile catalogue, tells what an identifier stands
 * for, and keeps each model's shown list filtered, stored and shared. The selectable list gives
 * the name-to-case-index map behind kindFor and itemKind, and the allowed list is the filter for
 * stored and newly set lists alike. A new list passes through sanitized into current_, then to the
 * settings, then to the other live models holding the same Settings pointer. The register of live
 * models has no lock, so models are to be used from one thread.
 */
#include "chrome/toolbar_model.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik::toolbar {

namespace {

// The tile kinds the toolbar offers first, by case index, in their order.
constexpr std::array<int, 57> kFixedKinds{
    10, 11, 1,  12, 22, 13, 23, 0,  49, 14, 55, 24, 25, 26, 27, 28, 2,  3,  4,
    5,  6,  7,  19, 107, 33, 17, 18, 9, 43, 42, 8,  16, 20, 15, 21, 36, 39, 37,
    38, 40, 41, 50, 51, 29, 30, 32, 52, 53, 54, 31, 34, 35, 44, 45, 46, 47, 48,
};

// Each of these also stands in kFixedKinds, so the default list would pass through sanitized
// unchanged.
constexpr std::array<int, 14> kDefaultKinds{0, 1, 2, 3, 4, 5, 6, 7, 19, 33, 17, 18, 9, 8};

// The index is cast to Shapes without a range check, so callers pass 0 to kCatalogueCount - 1.
std::string nameOf(int caseIndex) { return figures()[Shapes(caseIndex)].name; }

IdentifierLists makeLists() {
    IdentifierLists lists;
    lists.allowed = {std::string(kShapes), std::string(kColor)};
    for (int k : kFixedKinds) lists.allowed.push_back(nameOf(k));
    for (std::string_view id : {kCount, kSpace, kPattern, kLines, kShape, kScale, kRotate, kFlexibleSpace, kShare})
        lists.allowed.emplace_back(id);

    // A kind already among the fixed entries must not enter allowed twice, yet selectable takes
    // every kind so that position equals case index. Case 10, the first fixed kind, is therefore
    // added to selectable alone.
    std::unordered_set<std::string> seen(lists.allowed.begin(), lists.allowed.end());
    for (int i = 0; i < kCatalogueCount; ++i) {
        std::string name = nameOf(i);
        // The copy into allowed has to come before the next statement, which moves the string
        // away.
        if (seen.insert(name).second) lists.allowed.push_back(name);
        lists.selectable.push_back(std::move(name));
    }

    lists.defaults = {std::string(kShapes), std::string(kColor)};
    for (int k : kDefaultKinds) lists.defaults.push_back(nameOf(k));
    for (std::string_view id : {kCount, kFlexibleSpace, kPattern, kLines, kShape, kFlexibleSpace, kScale, kRotate,
                                kFlexibleSpace, kShare})
        lists.defaults.emplace_back(id);
    return lists;
}

const std::unordered_map<std::string, int>& selectablePositions() {
    static const std::unordered_map<std::string, int> positions = [] {
        std::unordered_map<std::string, int> map;
        const auto& selectable = identifierLists().selectable;
        // The first position wins, as a search from the start would find it.
        for (size_t p = 0; p < selectable.size(); ++p) map.emplace(selectable[p], int(p));
        return map;
    }();
    return positions;
}

// Every live model, so that one on the same settings hears of a new list.
std::vector<Model*>& liveModels() {
    static std::vector<Model*> models;
    return models;
}

}  // namespace

bool isSpacer(std::string_view identifier) { return identifier == kSpace || identifier == kFlexibleSpace; }

const IdentifierLists& identifierLists() {
    static const IdentifierLists lists = makeLists();
    return lists;
}

std::optional<Shapes> kindFor(std::string_view identifier) {
    const auto& positions = selectablePositions();
    const auto found = positions.find(std::string(identifier));
    if (found == positions.end()) return std::nullopt;
    return Shapes(found->second);
}

ItemKind itemKind(std::string_view identifier) {
    // Tiles are tried before tools, so a name borne by both would come out as the tile.
    if (const auto kind = kindFor(identifier)) return {ItemKind::Type::tile, int(*kind)};
    if (identifier == kSpace) return {ItemKind::Type::space};
    if (identifier == kFlexibleSpace) return {ItemKind::Type::flexibleSpace};
    for (std::string_view tool : {kShapes, kCount, kShare, kPattern, kLines, kShape, kScale, kRotate, kColor})
        if (identifier == tool) return {ItemKind::Type::tool};
    return {};
}

Model::Model(Settings* settings) : settings_(settings) {
    std::optional<std::vector<std::string>> stored;
    if (settings_) stored = settings_->stringList(settingsKey());
    // A stored list of which nothing is known any more is treated as absent,
    // so a damaged entry never leaves the window without its toolbar; a list
    // stored empty is a toolbar emptied on purpose.
    if (stored) current_ = sanitized(*stored);
    // A stored {"Nope"} filters down to nothing and gives the defaults, while a stored {} stays
    // empty. The fallback is not written back; the settings change only in setCurrent.
    if (!stored || (current_.empty() && !stored->empty())) current_ = defaults();
    liveModels().push_back(this);
}

Model::~Model() { std::erase(liveModels(), this); }

std::string Model::settingsKey() { return "Toolbar/" + std::string(kToolbarName) + "/identifiers"; }

std::vector<std::string> Model::sanitized(const std::vector<std::string>& identifiers) {
    static const std::unordered_set<std::string> allowedSet(identifierLists().allowed.begin(),
                                                            identifierLists().allowed.end());
    std::vector<std::string> out;
    std::unordered_set<std::string> used;
    for (const std::string& id : identifiers) {
        if (!allowedSet.contains(id)) continue;
        // Spacers skip the duplicate test: {"Space", "Count", "Space", "Count"} becomes {"Space",
        // "Count", "Space"}, the first "Count" keeping its place.
        if (!isSpacer(id) && !used.insert(id).second) continue;
        out.push_back(id);
    }
    return out;
}

// Runs `changed` on the other models but not on this one, so the caller has to refresh its own
// view. Without settings the list stays private to this model.
void Model::setCurrent(const std::vector<std::string>& identifiers) {
    current_ = sanitized(identifiers);
    if (!settings_) return;
    settings_->setStringList(settingsKey(), current_);
    // A copy: a `changed` may make or drop models.
    const std::vector<Model*> models = liveModels();
    for (Model* other : models) {
        if (other == this || other->settings_ != settings_) continue;
        if (std::find(liveModels().begin(), liveModels().end(), other) == liveModels().end()) continue;
        // Assigned before the callback, so that a `changed` reading current() already sees the new
        // list.
        other->current_ = current_;
        if (other->changed) other->changed();
    }
}

}  // namespace tavrik::toolbar
