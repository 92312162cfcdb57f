#include "platform/layer.h"

#include <algorithm>

#include "platform/check.h"

namespace tavrik {

namespace {

struct MakeLayer : Layer {};
struct MakeShapeLayer : ShapeLayer {};

}  // namespace

std::shared_ptr<Layer> Layer::make() { return std::make_shared<MakeLayer>(); }
std::shared_ptr<ShapeLayer> ShapeLayer::make() { return std::make_shared<MakeShapeLayer>(); }

const AffineTransform Layer::kIdentity;
const Rect Layer::kNoBounds;
const std::shared_ptr<const Bitmap> Layer::kNoContents;

Layer::Extras& Layer::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

Layer::~Layer() {
    if (!sublayers_) return;
    for (auto& sub : sublayers_->list)
        if (sub) sub->up_ = nullptr;
}

namespace {
const std::vector<std::shared_ptr<Layer>> kNoSublayers;
}  // namespace

const std::vector<std::shared_ptr<Layer>>& Layer::sublayers() const {
    if (!sublayers_) return kNoSublayers;
    if (sublayers_->holes) compact();
    return sublayers_->list;
}

Layer::Sublayers& Layer::ownSublayers() {
    if (!sublayers_) {
        sublayers_ = std::make_unique<Sublayers>();
        sublayers_->owner = this;
    }
    return *sublayers_;
}

void Layer::compact() const {
    if (!sublayers_ || !sublayers_->holes) return;
    auto& list = sublayers_->list;
    std::erase(list, nullptr);
    sublayers_->holes = 0;
    for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers().size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
    TAVRIK_CHECK(layer && layer.get() != this, "a layer cannot contain itself");
    for (const Layer* up = this; up; up = up->superlayer()) TAVRIK_CHECK(up != layer.get(), "a layer cannot contain its ancestor");
    const std::shared_ptr<Layer> keep = layer;  // survives leaving its old superlayer
    keep->removeFromSuperlayer();
    compact();
    Sublayers& own = ownSublayers();
    auto& list = own.list;
    index = std::min(index, list.size());
    list.insert(list.begin() + long(index), keep);
    for (size_t i = index; i < list.size(); ++i) list[i]->slot_ = i;
    keep->up_ = &own;
    invalidateCache();
    keep->damage();
}

void Layer::addSublayers(std::vector<std::shared_ptr<Layer>> layers) {
    if (layers.empty()) return;
    for (const auto& layer : layers) {
        TAVRIK_CHECK(layer && layer.get() != this, "a layer cannot contain itself");
        for (const Layer* up = this; up; up = up->superlayer())
            TAVRIK_CHECK(up != layer.get(), "a layer cannot contain its ancestor");
    }
    compact();
    Sublayers& own = ownSublayers();
    auto& list = own.list;
    const bool wasEmpty = list.empty();
    list.reserve(list.size() + layers.size());
    for (const auto& layer : layers) {
        // Leaving a superlayer, this one too, damages where the layer was;
        // what leaves this list leaves a hole, so the slots appended stay
        // right until the list is closed up.
        layer->removeFromSuperlayer();
        layer->slot_ = list.size();
        layer->up_ = &own;
        list.push_back(layer);
    }
    invalidateCache();
    // Into an empty layer the area they arrive in is the painted area, which
    // the next paint needs anyway.
    if (wasEmpty && drawsNothingItself())
        damage();
    else
        damageSublayers(layers);
}

void Layer::moveSublayersTo(Layer& to) {
    if (&to == this || !sublayers_ || sublayers().empty()) return;
    for (const Layer* up = &to; up; up = up->superlayer())
        TAVRIK_CHECK(up->superlayer() != this, "a layer cannot move its sublayers into one of them");
    if (to.sublayers_ && !to.sublayers().empty()) {
        to.addSublayers(sublayers());
        return;
    }
    compact();
    // Where they were, then hand the list over: it keeps its order and slots.
    if (drawsNothingItself())
        damage();
    else
        damageSublayers(sublayers_->list);
    std::optional<Rect> painted;
    if (paintedBoundsKnown_ && drawsNothingItself() && to.drawsNothingItself()) painted = paintedBounds_;
    std::swap(sublayers_, to.sublayers_);
    if (sublayers_) sublayers_->owner = this;
    to.sublayers_->owner = &to;
    invalidateCache();
    to.invalidateCache();
    // Both draw nothing of their own: what `to` paints now is what this painted.
    if (painted) {
        to.paintedBounds_ = *painted;
        to.paintedBoundsKnown_ = true;
    }
    to.damage();
}

void Layer::removeFromSuperlayer() {
    Sublayers* from = up_;
    if (!from) return;
    Layer* super = from->owner;
    damage();
    auto& list = from->list;
    up_ = nullptr;
    TAVRIK_CHECK(slot_ < list.size() && list[slot_].get() == this, "a layer is where its superlayer keeps it");
    // Held here until the end: letting go may free this layer.
    const std::shared_ptr<Layer> self = std::move(list[slot_]);
    if (slot_ + 1 == list.size())
        list.pop_back();
    else
        ++from->holes;
    super->invalidateCache();
}

void Layer::removeAllSublayers() {
    compact();
    if (!sublayers_) return;
    // Last to first, each reporting its damage as it leaves.
    while (!sublayers_->list.empty()) sublayers_->list.back()->removeFromSuperlayer();
}

void Layer::removeSublayersIf(const std::function<bool(const Layer&)>& pick) {
    compact();
    if (!sublayers_) return;
    auto& list = sublayers_->list;
    std::vector<std::shared_ptr<Layer>> leaving;  // freed only after the list is whole again
    for (const auto& l : list)
        if (pick(*l)) leaving.push_back(l);
    if (leaving.empty()) return;
    // One report for the area they all leave; when all of them go, that is
    // the painted area, most often still known from the last paint.
    if (leaving.size() == list.size() && drawsNothingItself())
        damage();
    else
        damageSublayers(leaving);
    for (const auto& l : leaving) l->up_ = nullptr;
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::shared_ptr<Layer>& l) { return l->up_ == nullptr; }),
               list.end());
    for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
    invalidateCache();
}

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    damage();
    hidden_ = hidden;
    contentChanged();
}

void Layer::setOpacity(float opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    damage();
}

void Layer::setTransform(const AffineTransform& transform) {
    if (transform == this->transform()) return;
    place(transform, position());
}

void Layer::setPosition(Point position) {
    if (position == this->position()) return;
    place(transform(), position);
}

void Layer::place(const AffineTransform& transform, Point position) {
    Layer* super = superlayer();
    if (super && !super->superlayer() && super->extras_ && super->extras_->moveHandler) {
        const AffineTransform before = toSuperlayer();
        extras().transform = transform;
        extras().position = position;
        invalidateCache();
        super->extras_->moveHandler(*this, before);
        return;
    }
    damage();
    extras().transform = transform;
    extras().position = position;
    contentChanged();
}

void Layer::setBounds(const Rect& bounds) {
    if (bounds == this->bounds()) return;
    // Only a picture is drawn into the bounds.
    if (!contents()) {
        extras().bounds = bounds;
        return;
    }
    damage();
    extras().bounds = bounds;
    contentChanged();
}

void Layer::setContents(std::shared_ptr<const Bitmap> contents) {
    if (contents == this->contents()) return;
    damage();
    extras().contents = std::move(contents);
    contentChanged();
}

void Layer::setZPosition(double z) {
    if (z == zPosition()) return;
    extras().zPosition = z;
    damage();
}

AffineTransform Layer::toSuperlayer() const {
    if (!extras_) return AffineTransform();
    return AffineTransform::concat(extras_->transform, AffineTransform::translation(extras_->position.x, extras_->position.y));
}

AffineTransform Layer::toRoot() const {
    AffineTransform t;
    for (const Layer* l = this; l->superlayer(); l = l->superlayer()) t = AffineTransform::concat(t, l->toSuperlayer());
    return t;
}

const Layer& Layer::root() const {
    const Layer* l = this;
    while (l->superlayer()) l = l->superlayer();
    return *l;
}

namespace {
// A sublayer's painted area in its superlayer's coordinates. The tiles'
// layers sit at the origin untransformed, thousands to a container: mapping
// their areas through the identity is skipped.
Rect paintedInSuperlayer(const Layer& layer) {
    const Rect r = layer.paintedBounds();
    if (layer.atOrigin()) return r;
    return layer.toSuperlayer().applyToRect(r);
}
}  // namespace

Rect Layer::paintedBounds() const {
    if (!paintedBoundsKnown_) {
        compact();
        Rect r = ownPaintedBounds();
        if (contents() && contents()->pixelsWide() > 0) r = r.united(bounds());
        for (const auto& sub : sublayers()) {
            if (sub->hidden_) continue;
            r = r.united(paintedInSuperlayer(*sub));
        }
        paintedBounds_ = r;
        paintedBoundsKnown_ = true;
    }
    return paintedBounds_;
}

std::vector<const Layer*> Layer::drawingOrder() const {
    const auto& subs = sublayers();
    std::vector<const Layer*> order;
    order.reserve(subs.size());
    for (const auto& sub : subs) order.push_back(sub.get());
    std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) { return a->zPosition() < b->zPosition(); });
    return order;
}

void Layer::setDamageHandler(std::function<void(const Rect&)> handler) { extras().damageHandler = std::move(handler); }

void Layer::setMoveHandler(std::function<void(const Layer&, const AffineTransform&)> handler) {
    extras().moveHandler = std::move(handler);
}

void Layer::invalidateCache() {
    for (Layer* l = this; l; l = l->superlayer()) {
        l->paintedBoundsKnown_ = false;
    }
}

void Layer::damageRect(const Rect& local) {
    if (local.isNull()) return;
    Rect r = local;
    const Layer* l = this;
    while (true) {
        if (l->hidden_) return;  // nothing of a hidden subtree shows
        if (!l->superlayer()) break;
        r = l->toSuperlayer().applyToRect(r);
        l = l->superlayer();
    }
    if (l->extras_ && l->extras_->damageHandler) l->extras_->damageHandler(r);
}

bool Layer::shownToAListener() const {
    // Only a tree whose root listens needs the painted area; a layer not yet
    // in such a tree (a tile being read, a copy) skips computing it, and so
    // does one in a hidden subtree (a pattern mode not shown), whose damage
    // would not be reported anyway.
    const Layer* top = this;
    for (; top->superlayer(); top = top->superlayer())
        if (top->hidden_) return false;
    return !top->hidden_ && top->extras_ && top->extras_->damageHandler;
}

void Layer::damage() {
    if (shownToAListener()) damageRect(paintedBounds());
}

bool Layer::drawsNothingItself() const { return !contents() && ownPaintedBounds().isNull(); }

void Layer::damageSublayers(const std::vector<std::shared_ptr<Layer>>& subs) {
    if (!shownToAListener()) return;
    Rect r = Rect::null();
    for (const auto& l : subs)
        if (!l->hidden_) r = r.united(paintedInSuperlayer(*l));
    damageRect(r);
}

void Layer::contentChanged() {
    invalidateCache();
    damage();
}

template <typename T>
void ShapeLayer::change(T& field, const T& value) {
    if (field == value) return;
    damage();
    field = value;
    contentChanged();
}

void ShapeLayer::setPath(const Path& path) {
    if (path.sameAs(path_)) return;
    damage();
    path_ = path;
    contentChanged();
}

void ShapeLayer::setFillColor(std::optional<Color> color) { change(fillColor_, color); }
void ShapeLayer::setStrokeColor(std::optional<Color> color) { change(strokeColor_, color); }
void ShapeLayer::setLineWidth(double width) { change(lineWidth_, width); }
void ShapeLayer::setLineJoin(LineJoin join) { change(lineJoin_, join); }
void ShapeLayer::setLineCap(LineCap cap) { change(lineCap_, cap); }
void ShapeLayer::setMiterLimit(double limit) { change(miterLimit_, limit); }
void ShapeLayer::setFillRule(FillRule rule) { change(fillRule_, rule); }

Rect ShapeLayer::ownPaintedBounds() const {
    // Asked for only when the layer's painted area is not known (that is kept).
    const Rect box = path_.boundingBox();
    if (box.isNull()) return box;
    if (!strokeColor_ || lineWidth_ <= 0) return box;
    // A miter can reach miterLimit half-widths out; a square cap on a diagonal
    // reaches √2, so 1.5 half-widths covers every cap and round join.
    const double reach = lineWidth_ / 2 * (lineJoin_ == LineJoin::miter ? std::max(miterLimit_, 1.0) : 1.5);
    return box.insetBy(-reach, -reach);
}

}  // namespace tavrik
