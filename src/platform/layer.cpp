#include "platform/layer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/check.h"
#include "platform/operation_queue.h"

namespace tavrik {

namespace {

struct MakeLayer : Layer {};
struct MakeShapeLayer : ShapeLayer {};

constexpr uint8_t bit(AnimatedProperty p) { return uint8_t(1u << unsigned(p)); }

}  // namespace

namespace {
// Stamps are never given twice, so a block made again (a shadow set after
// it was taken away) cannot repeat a stamp a painter kept.
uint64_t nextStamp() {
    static uint64_t last = 0;  // main thread only, as the layers are
    return ++last;
}
}  // namespace

Layer::Extras::Extras() : stamp(nextStamp()) {}

bool Layer::Extras::plain() const {
    return transform.isIdentity() && position == Point{} && bounds == Rect{} && zPosition == 0 && !contents &&
           !damageHandler && !moveHandler && shadowColor == Color::black() && shadowOpacity == 0 &&
           shadowOffset == Point{0, -3} && shadowRadius == 3 && running.empty() && !animator && !own;
}

// The running animations of one tree with a clock, kept by its root.
class Animator {
public:
    Animator(Layer& root, std::shared_ptr<const AnimationClock> clock) : root_(root), clock_(std::move(clock)) {}
    ~Animator() {
        for (Layer* l : layers_) {
            Layer::Extras& x = *l->extras_;
            x.animator = nullptr;
            x.running.clear();
            x.presenting = 0;
            l->invalidateCache();
            l->noteDrawingChange();  // what is shown jumps to the values held
        }
    }
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    double now() const { return clock_->now(); }
    uint64_t frame() const { return frame_; }
    bool running() const { return !layers_.empty(); }

    void add(Layer& l) {
        Layer::Extras& x = *l.extras_;
        x.animator = this;
        x.slot = layers_.size();
        layers_.push_back(&l);
    }
    void remove(Layer& l) {
        Layer::Extras& x = *l.extras_;
        TAVRIK_CHECK(x.animator == this && x.slot < layers_.size() && layers_[x.slot] == &l, "an animated layer is registered");
        layers_[x.slot] = layers_.back();
        layers_[x.slot]->extras_->slot = x.slot;
        layers_.pop_back();
        x.animator = nullptr;
    }
    // A layer that enters the tree now has shown nothing yet: what is set on
    // it before the next frame shows at once.
    void noteJoined(const Layer* l) { joined_.insert(l); }
    bool joinedThisFrame(const Layer* l) const { return !joined_.empty() && joined_.count(l); }

    bool advance() {
        ++frame_;
        joined_.clear();
        if (layers_.empty()) return false;
        const double now = clock_->now();
        // Many animated layers (a recolouring of every tile) damage the whole
        // tree once rather than one by one.
        const bool many = layers_.size() > kManyLayers;
        if (many) root_.damage();
        const std::vector<Layer*> list = layers_;
        // One stamp for every layer drawn anew this frame: each walk up stops
        // where an earlier one gave it, so siblings share the walk.
        const uint64_t stamp = nextStamp();
        // A superlayer found in this tree, which the next siblings share;
        // and the progress of the last timing worked out, which most share.
        const Layer* inTree = nullptr;
        Layer::Progress progress;
        for (size_t i = 0; i < list.size(); ++i) {
            Layer* l = list[i];
            // The layers, their blocks and their animations lie apart in
            // memory: each is asked for a few layers ahead.
            if (i + 16 < list.size()) __builtin_prefetch(list[i + 16]);
            if (i + 8 < list.size() && list[i + 8]->extras_) __builtin_prefetch(list[i + 8]->extras_.get());
            if (i + 4 < list.size() && list[i + 4]->extras_) __builtin_prefetch(list[i + 4]->extras_->running.data());
            const Layer* up = l->superlayer();
            if (!up || up != inTree) {
                if (&l->root() != &root_) {  // left the tree: its animations end with it
                    l->endAnimations();
                    continue;
                }
                inTree = up;
            }
            // A direct sublayer of a root that hears moves only moves: the
            // root hears that instead, as for a change of its placement.
            const bool moves = l->superlayer() == &root_ && root_.extras_ && root_.extras_->moveHandler && l->animatesPlacementOnly();
            const AffineTransform before = moves ? l->presentedToSuperlayer() : AffineTransform();
            // Otherwise the whole way of the animations, which holds this frame's values and the last one's.
            if (!many && !moves) l->damage();
            const bool running = l->advance(now, progress);
            l->noteDrawingChange(stamp);
            if (moves) {
                root_.extras_->moveHandler(*l, before);
                inTree = nullptr;  // what hears it may change the tree
            }
            if (!running) {
                remove(*l);
                l->dropExtrasIfPlain();
            }
        }
        return !layers_.empty();
    }

private:
    static constexpr size_t kManyLayers = 256;
    Layer& root_;
    std::shared_ptr<const AnimationClock> clock_;
    uint64_t frame_ = 1;
    std::vector<Layer*> layers_;
    std::unordered_set<const Layer*> joined_;
};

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
    if (extras_) {
        extras_->own.reset();
        if (extras_->animator) extras_->animator->remove(*this);
    }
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

void Layer::dropExtrasIfPlain() {
    if (extras_ && extras_->plain()) extras_.reset();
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
    Animator* animator = animatorOfTree();
    if (animator && keep->animatorOfTree() != animator) animator->noteJoined(keep.get());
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
    Animator* animator = animatorOfTree();
    for (const auto& layer : layers) {
        if (animator && layer->animatorOfTree() != animator) animator->noteJoined(layer.get());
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
    willChange(AnimatedProperty::opacity);
    opacity_ = opacity;
    damage();
}

void Layer::setTransform(const AffineTransform& transform) {
    if (transform == this->transform()) return;
    willChange(AnimatedProperty::transform);
    place(transform, position());
}

void Layer::setPosition(Point position) {
    if (position == this->position()) return;
    willChange(AnimatedProperty::position);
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
    invalidateCache();  // the order among the siblings changed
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
// A sublayer's painted area in its superlayer's coordinates.
Rect paintedInSuperlayer(const Layer& layer) { return layer.areaInSuperlayer(layer.paintedBounds()); }
// From how many sublayers a painted area is worked out on every thread.
constexpr size_t kBoundsInParallel = 4096;
}  // namespace

Rect Layer::areaInSuperlayer(const Rect& local) const {
    if (local.isNull()) return local;
    const Extras::Running* t = extras_ ? extras_->find(AnimatedProperty::transform) : nullptr;
    const Extras::Running* p = extras_ ? extras_->find(AnimatedProperty::position) : nullptr;
    // The tiles' layers sit at the origin untransformed, thousands to a
    // container: mapping their areas through the identity is skipped.
    if (!t && !p) return atOrigin() ? local : toSuperlayer().applyToRect(local);
    // Entry by entry, every placement on the way lies between the ends.
    const AffineTransform transforms[2] = {transform(), t ? std::get<AffineTransform>(t->from) : transform()};
    const Point positions[2] = {position(), p ? std::get<Point>(p->from) : position()};
    Rect r = Rect::null();
    for (const AffineTransform& tr : transforms)
        for (const Point& at : positions)
            r = r.united(AffineTransform::concat(tr, AffineTransform::translation(at.x, at.y)).applyToRect(local));
    return r;
}

Rect Layer::paintedBounds() const {
    if (!paintedBoundsKnown_) {
        compact();
        Rect r = ownPaintedBounds();
        if (contents() && contents()->pixelsWide() > 0) r = r.united(bounds());
        const auto& subs = sublayers();
        if (subs.size() < kBoundsInParallel) {
            for (const auto& sub : subs) {
                if (sub->hidden_) continue;
                r = r.united(paintedInSuperlayer(*sub));
            }
        } else {
            // The tiles' container after a drag began: the children's areas
            // are worked out on every thread (each child's subtree is its
            // own), then joined in order, as one by one.
            std::vector<Rect> areas(subs.size(), Rect::null());
            constexpr size_t kRun = 512;
            parallelFor((subs.size() + kRun - 1) / kRun, [&](size_t run) {
                for (size_t i = run * kRun, end = std::min(subs.size(), i + kRun); i < end; ++i)
                    if (!subs[i]->hidden_) areas[i] = paintedInSuperlayer(*subs[i]);
            });
            for (const Rect& area : areas) r = r.united(area);
        }
        if (hasShadow() && !r.isNull()) r = r.united(shadowArea(r));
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

Layer::Sublayers::Sublayers() : stamp(nextStamp()) {}

void Layer::invalidateCache() {
    const uint64_t stamp = nextStamp();
    for (Layer* l = this; l; l = l->superlayer()) {
        l->paintedBoundsKnown_ = false;
        if (l->sublayers_) l->sublayers_->stamp = stamp;
    }
}

Rect Layer::rootAreaOf(const Rect& local) const {
    if (local.isNull()) return local;
    Rect r = local;
    for (const Layer* l = this;; l = l->superlayer()) {
        if (l->hidden_) return Rect::null();  // nothing of a hidden subtree shows
        Layer* super = l->superlayer();
        if (!super) break;
        r = l->areaInSuperlayer(r);
        // What changes under a shadowed layer changes its shadow too.
        if (super->hasShadow()) r = r.united(super->shadowArea(r));
    }
    return r;
}

void Layer::damageRect(const Rect& local) {
    const Rect r = rootAreaOf(local);
    if (r.isNull()) return;
    const Layer& top = root();
    if (top.extras_ && top.extras_->damageHandler) top.extras_->damageHandler(r);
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

void Layer::noteDrawingChange() { noteDrawingChange(nextStamp()); }

void Layer::noteDrawingChange(uint64_t stamp) {
    // A shadowed layer keeps its stamp in the block its shadow lives in. A
    // layer above this one that has the stamp got it from a walk that went
    // on up: every layer above it has it too, or a newer one.
    for (Layer* l = this; l; l = l->superlayer()) {
        if (!l->extras_) continue;
        if (l != this && l->extras_->stamp == stamp) return;
        l->extras_->stamp = stamp;
    }
}

void Layer::damage() {
    noteDrawingChange();
    if (shownToAListener()) damageRect(paintedBounds());
}

bool Layer::drawsNothingItself() const { return !contents() && ownPaintedBounds().isNull(); }

void Layer::damageSublayers(const std::vector<std::shared_ptr<Layer>>& subs) {
    noteDrawingChange();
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
    willChange(AnimatedProperty::path);
    damage();
    path_ = path;
    contentChanged();
}

void ShapeLayer::recolour(std::optional<Color>& field, const std::optional<Color>& value) {
    damage();
    field = value;
    damage();
}

void ShapeLayer::setFillColor(std::optional<Color> color) {
    if (color == fillColor_) return;
    willChange(AnimatedProperty::fillColor);
    recolour(fillColor_, color);  // a fill paints within the path's box either way
}

void ShapeLayer::setStrokeColor(std::optional<Color> color) {
    if (color == strokeColor_) return;
    willChange(AnimatedProperty::strokeColor);
    // Only whether there is a stroke changes the painted area.
    if (color.has_value() == strokeColor_.has_value())
        recolour(strokeColor_, color);
    else
        change(strokeColor_, color);
}
void ShapeLayer::setLineWidth(double width) { change(lineWidth_, width); }
void ShapeLayer::setLineJoin(LineJoin join) { change(lineJoin_, join); }
void ShapeLayer::setLineCap(LineCap cap) { change(lineCap_, cap); }
void ShapeLayer::setMiterLimit(double limit) { change(miterLimit_, limit); }
void ShapeLayer::setFillRule(FillRule rule) { change(fillRule_, rule); }

Rect ShapeLayer::ownPaintedBounds() const {
    // Asked for only when the layer's painted area is not known (that is kept).
    Rect box = path_.boundingBox();
    bool stroked = strokeColor_.has_value();
    if (const AnimatedValue* from = animationStart(AnimatedProperty::path))
        box = box.united(std::get<Path>(*from).boundingBox());
    if (const AnimatedValue* from = animationStart(AnimatedProperty::strokeColor))
        stroked = stroked || std::get<std::optional<Color>>(*from).has_value();
    if (box.isNull()) return box;
    if (!stroked || lineWidth_ <= 0) return box;
    // A miter can reach miterLimit half-widths out; a square cap on a diagonal
    // reaches √2, so 1.5 half-widths covers every cap and round join.
    const double reach = lineWidth_ / 2 * (lineJoin_ == LineJoin::miter ? std::max(miterLimit_, 1.0) : 1.5);
    return box.insetBy(-reach, -reach);
}

// --- Shadows -------------------------------------------------------------

Color Layer::shadowColor() const { return extras_ ? extras_->shadowColor : Color::black(); }
float Layer::shadowOpacity() const { return extras_ ? extras_->shadowOpacity : 0; }
Point Layer::shadowOffset() const { return extras_ ? extras_->shadowOffset : Point{0, -3}; }
double Layer::shadowRadius() const { return extras_ ? extras_->shadowRadius : 3; }
bool Layer::hasShadow() const { return extras_ && extras_->shadowOpacity > 0; }

Rect Layer::shadowArea(const Rect& local) const {
    if (local.isNull()) return local;
    // The blur spreads three times its radius; beyond, it shows nothing.
    const Point at = shadowOffset();
    const double reach = 3 * std::max(shadowRadius(), 0.0);
    const Rect moved{{local.origin.x + at.x, local.origin.y + at.y}, local.size};
    return moved.insetBy(-reach, -reach);
}

void Layer::setShadowColor(const Color& color) {
    if (color == shadowColor()) return;
    willChange(AnimatedProperty::shadowColor);
    damage();
    extras().shadowColor = color;
    contentChanged();
    dropExtrasIfPlain();
}

void Layer::setShadowOpacity(float opacity) {
    if (opacity == shadowOpacity()) return;
    damage();
    extras().shadowOpacity = opacity;
    contentChanged();
    dropExtrasIfPlain();
}

void Layer::setShadowOffset(Point offset) {
    if (offset == shadowOffset()) return;
    damage();
    extras().shadowOffset = offset;
    contentChanged();
    dropExtrasIfPlain();
}

void Layer::setShadowRadius(double radius) {
    if (radius == shadowRadius()) return;
    damage();
    extras().shadowRadius = radius;
    contentChanged();
    dropExtrasIfPlain();
}

// --- Animations ----------------------------------------------------------

AnimatedValue Layer::heldValue(AnimatedProperty property) const {
    switch (property) {
    case AnimatedProperty::transform: return transform();
    case AnimatedProperty::position: return position();
    case AnimatedProperty::opacity: return opacity_;
    case AnimatedProperty::shadowColor: return std::optional<Color>(shadowColor());
    default: return Path();
    }
}

AnimatedValue ShapeLayer::heldValue(AnimatedProperty property) const {
    switch (property) {
    case AnimatedProperty::path: return path_;
    case AnimatedProperty::fillColor: return fillColor_;
    case AnimatedProperty::strokeColor: return strokeColor_;
    default: return Layer::heldValue(property);
    }
}

const AnimatedValue* Layer::presentedValue(AnimatedProperty property) const {
    if (!extras_ || !(extras_->presenting & bit(property))) return nullptr;
    const Extras::Running* r = extras_->find(property);
    return r ? &r->presented : nullptr;
}

const AnimatedValue* Layer::animationStart(AnimatedProperty property) const {
    if (!extras_) return nullptr;
    const Extras::Running* r = extras_->find(property);
    return r ? &r->from : nullptr;
}

float Layer::presentedOpacity() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::opacity);
    return v ? std::get<float>(*v) : opacity_;
}

AffineTransform Layer::presentedTransform() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::transform);
    return v ? std::get<AffineTransform>(*v) : transform();
}

Point Layer::presentedPosition() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::position);
    return v ? std::get<Point>(*v) : position();
}

AffineTransform Layer::presentedToSuperlayer() const {
    if (!extras_ || !(extras_->presenting & (bit(AnimatedProperty::transform) | bit(AnimatedProperty::position))))
        return toSuperlayer();
    const Point at = presentedPosition();
    return AffineTransform::concat(presentedTransform(), AffineTransform::translation(at.x, at.y));
}

bool Layer::presentedAtOrigin() const {
    if (!extras_ || !(extras_->presenting & (bit(AnimatedProperty::transform) | bit(AnimatedProperty::position))))
        return atOrigin();
    const Point at = presentedPosition();
    return presentedTransform().isIdentity() && at.x == 0 && at.y == 0;
}

Color Layer::presentedShadowColor() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::shadowColor);
    if (!v) return shadowColor();
    const auto& c = std::get<std::optional<Color>>(*v);
    return c ? *c : Color::clear();
}

const Path& ShapeLayer::presentedPath() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::path);
    return v ? std::get<Path>(*v) : path_;
}

const std::optional<Color>& ShapeLayer::presentedFillColor() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::fillColor);
    return v ? std::get<std::optional<Color>>(*v) : fillColor_;
}

const std::optional<Color>& ShapeLayer::presentedStrokeColor() const {
    const AnimatedValue* v = presentedValue(AnimatedProperty::strokeColor);
    return v ? std::get<std::optional<Color>>(*v) : strokeColor_;
}

bool Layer::isAnimating() const { return extras_ && !extras_->running.empty(); }

bool Layer::animatesPlacementOnly() const {
    if (!extras_) return false;
    for (const Extras::Running& r : extras_->running)
        if (r.property != AnimatedProperty::transform && r.property != AnimatedProperty::position) return false;
    return true;
}
bool Layer::isAnimating(AnimatedProperty property) const { return extras_ && extras_->find(property); }

Animator* Layer::animatorOfTree() const {
    const Layer* top = this;
    while (top->superlayer()) top = top->superlayer();
    return top->extras_ ? top->extras_->own.get() : nullptr;
}

void Layer::setAnimationClock(std::shared_ptr<const AnimationClock> clock) {
    if (clock) {
        extras().own = std::make_unique<Animator>(*this, std::move(clock));
    } else if (extras_) {
        extras_->own.reset();
        dropExtrasIfPlain();
    }
}

bool Layer::hasAnimationClock() const { return extras_ && extras_->own; }

bool Layer::advanceAnimations() { return extras_ && extras_->own && extras_->own->advance(); }

bool Layer::hasRunningAnimations() const { return extras_ && extras_->own && extras_->own->running(); }

void Layer::addAnimation(AnimatedProperty property, double duration, Timing timing) {
    startAnimation(property, duration, timing, true);
}

void Layer::willChange(AnimatedProperty property) {
    if (Transaction::disableActions()) return;  // a running animation goes on to the new value
    Animator* animator = animatorOfTree();
    if (!animator) return;
    // Nothing eases on a layer that has not been shown yet, nor under a hidden one.
    for (const Layer* l = this; l; l = l->superlayer())
        if (l->hidden_ || animator->joinedThisFrame(l)) return;
    // An explicit animation begun for it in this frame is the one that runs.
    if (extras_)
        if (const Extras::Running* r = extras_->find(property); r && r->explicitly && r->frame == animator->frame()) return;
    startAnimation(property, Transaction::animationDuration(), Timing::ease, false);
}

void Layer::startAnimation(AnimatedProperty property, double duration, Timing timing, bool explicitly) {
    Animator* animator = animatorOfTree();
    if (!animator || !(duration > 0) || !std::isfinite(duration)) return;
    const double now = animator->now();  // for a running animation's value now
    Extras& x = extras();
    // From what is shown now, which a running animation of the property gives.
    AnimatedValue from = heldValue(property);
    for (auto it = x.running.begin(); it != x.running.end(); ++it) {
        if (it->property != property) continue;
        const double fraction = std::isnan(it->begin) ? 0 : (now - it->begin) / it->duration;
        from = interpolate(it->from, from, timingProgress(it->timing, fraction));
        x.running.erase(it);
        break;
    }
    x.presenting |= bit(property);
    AnimatedValue shown = from;
    x.running.push_back({property, timing, explicitly, animator->frame(), std::nan(""), duration, std::move(from),
                         std::move(shown)});
    if (x.animator != animator) {
        if (x.animator) x.animator->remove(*this);
        animator->add(*this);
    }
    invalidateCache();
}

double Layer::Progress::of(Timing timing, double fraction) {
    if (!known || timing != timing_ || fraction != fraction_) {
        timing_ = timing, fraction_ = fraction, value_ = timingProgress(timing, fraction), known = true;
    }
    return value_;
}

bool Layer::advance(double now, Progress& progress) {
    Extras& x = *extras_;
    bool ended = false;
    for (auto it = x.running.begin(); it != x.running.end();) {
        if (std::isnan(it->begin)) it->begin = now;
        const double fraction = (now - it->begin) / it->duration;
        // A path that cannot move point by point shows the new one from the
        // first frame: running on would only repaint the whole way each frame.
        const bool shown = it->property == AnimatedProperty::path &&
                           !interpolable(std::get<Path>(it->from), std::get<Path>(heldValue(AnimatedProperty::path)));
        if (!(fraction < 1) || shown) {
            x.presenting &= uint8_t(~bit(it->property));
            it = x.running.erase(it);
            ended = true;
            continue;
        }
        it->presented = interpolate(it->from, heldValue(it->property), progress.of(it->timing, fraction));
        ++it;
    }
    if (ended) invalidateCache();
    return !x.running.empty();
}

void Layer::endAnimations() {
    if (!extras_) return;
    if (extras_->animator) extras_->animator->remove(*this);
    extras_->running.clear();
    extras_->presenting = 0;
    invalidateCache();
    noteDrawingChange();  // what is shown jumps to the values held
    dropExtrasIfPlain();
}

void Layer::removeAllAnimations() {
    if (!isAnimating()) return;
    damage();
    endAnimations();
    damage();
}

}  // namespace tavrik
