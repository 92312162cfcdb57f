#pragma once

// A retained tree of drawing layers: containers with an order, a transform,
// visibility, opacity and a shadow, and shape layers that fill and stroke a
// path. Layers are used on the main thread only. A root can be given a
// damage handler that hears, in root coordinates, the area every change
// below it touches, so a view can repaint just that area; and a clock, with
// which changes of a path, placement, opacity or colour are drawn as short
// animations (platform/animation.h) while the layers hold the new values.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/animation.h"
#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/path.h"

namespace tavrik {

enum class LineJoin : uint8_t { miter, round, bevel };
enum class LineCap : uint8_t { butt, round, square };

class Animator;

class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> make();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    Layer* superlayer() const { return up_ ? up_->owner : nullptr; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const;
    // Adding a layer that has a superlayer moves it; it ends last (on top).
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
    // Adds the layers in turn, as addSublayer would one after the other, but
    // reports the damage of their arrival once, as the area around them all,
    // and drops the cached painted areas once: many layers join a long list
    // in one pass. Taken by value: the list may be another layer's sublayers.
    void addSublayers(std::vector<std::shared_ptr<Layer>> layers);
    void removeFromSuperlayer();
    void removeAllSublayers();
    // Removes every sublayer the predicate picks in one pass over the list
    // (many layers leave a long list at once without a search for each),
    // reporting the area they leave as one damage.
    void removeSublayersIf(const std::function<bool(const Layer&)>& pick);
    // Moves every sublayer, in order, to the end of `to`'s, as adding them
    // there one after the other would; into a layer without sublayers, in
    // time independent of how many there are.
    void moveSublayersTo(Layer& to);

    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    float opacity() const { return opacity_; }
    void setOpacity(float opacity);
    // Local coordinates map to the superlayer's by the transform, then the position.
    const AffineTransform& transform() const { return extras_ ? extras_->transform : kIdentity; }
    void setTransform(const AffineTransform& transform);
    Point position() const { return extras_ ? extras_->position : Point{}; }
    void setPosition(Point position);
    const Rect& bounds() const { return extras_ ? extras_->bounds : kNoBounds; }
    void setBounds(const Rect& bounds);
    // Among siblings, a higher z position draws later; equal ones keep their order.
    double zPosition() const { return extras_ ? extras_->zPosition : 0; }
    void setZPosition(double z);

    // The shadow, drawn under the layer's content from the coverage of the
    // layer and its sublayers (their alpha, blurred by the radius, moved by
    // the offset and tinted), none while the opacity is 0. Offset and radius
    // are in the layer's own coordinates (y up), so they turn and scale with
    // it. The defaults: opaque black, opacity 0, offset (0, −3), radius 3.
    Color shadowColor() const;
    void setShadowColor(const Color& color);
    float shadowOpacity() const;
    void setShadowOpacity(float opacity);
    Point shadowOffset() const;
    void setShadowOffset(Point offset);
    double shadowRadius() const;
    void setShadowRadius(double radius);
    bool hasShadow() const;
    // Changes of what a shadowed layer or anything under it draws: a value
    // that differs after every such change, so that a painter can keep the
    // layer's picture from one frame to the next while it stays the same
    // (zero for a layer without a shadow).
    uint64_t drawingStamp() const { return hasShadow() ? extras_->stamp : 0; }
    // The area a shadow of what covers `local` can reach, in local coordinates.
    Rect shadowArea(const Rect& local) const;

    // An explicit animation of a property from what is shown now to the
    // value the layer holds (set it after this call), replacing any running
    // animation of that property. Nothing unless the layer is in a tree
    // whose root has a clock.
    void addAnimation(AnimatedProperty property, double duration, Timing timing = Timing::linear);
    void removeAllAnimations();
    bool isAnimating() const;
    bool isAnimating(AnimatedProperty property) const;

    // What the last frame shows: the held values, or an animation's values
    // at the time the root's animations were last advanced.
    float presentedOpacity() const;
    AffineTransform presentedTransform() const;
    Point presentedPosition() const;
    AffineTransform presentedToSuperlayer() const;
    bool presentedAtOrigin() const;
    Color presentedShadowColor() const;

    // Roots: the clock that times this tree's animations (none: every change
    // shows at once, and running animations end).
    void setAnimationClock(std::shared_ptr<const AnimationClock> clock);
    bool hasAnimationClock() const;
    // Brings the tree's animations to the clock's time, reporting the areas
    // they change as damage, and ends those that are over. True while any
    // animation of the tree still runs.
    bool advanceAnimations();
    bool hasRunningAnimations() const;

    AffineTransform toSuperlayer() const;
    // Whether local coordinates are the superlayer's (no transform, position zero).
    bool atOrigin() const {
        return !extras_ || (extras_->transform.isIdentity() && extras_->position.x == 0 && extras_->position.y == 0);
    }
    AffineTransform toRoot() const;
    const Layer& root() const;

    // What this layer and its visible sublayers may paint, in local coordinates
    // (null when nothing), shadows and the whole way of running animations
    // included; cached and recomputed after changes.
    Rect paintedBounds() const;
    // Where a local area of this layer lies in the superlayer: through the
    // placement, or every placement a running animation passes through.
    Rect areaInSuperlayer(const Rect& local) const;
    // Where a change of a local area shows in the root, as damage reports it
    // (the shadows of the layers above grown in); null under a hidden layer.
    Rect rootAreaOf(const Rect& local) const;

    // Changes whenever the painted area, visibility or z position of a
    // sublayer may have changed, or the list itself: a painter keeps an index
    // of the sublayers' areas while it stays the same. Never given twice.
    uint64_t sublayersStamp() const { return sublayers_ ? sublayers_->stamp : 0; }

    // Sublayers in drawing order (by z position, then insertion order).
    std::vector<const Layer*> drawingOrder() const;

    void setDamageHandler(std::function<void(const Rect&)> handler);
    // A root with a move handler hears a change of a direct sublayer's
    // transform or position as a move of that sublayer, with its previous
    // placement in the root, instead of as damage: a view can then shift
    // what it painted. Each frame of an animation that only moves such a
    // sublayer is heard as a move too, with what the last frame showed.
    // Without one, a move damages the old and new areas.
    void setMoveHandler(std::function<void(const Layer& sublayer, const AffineTransform& before)> handler);

    virtual bool isShapeLayer() const { return false; }

    // A picture drawn into the bounds under everything else the layer draws,
    // its top row at the bounds' maximum y.
    const std::shared_ptr<const Bitmap>& contents() const { return extras_ ? extras_->contents : kNoContents; }
    void setContents(std::shared_ptr<const Bitmap> contents);

protected:
    Layer() = default;
    // The area this layer draws itself, without sublayers, in local coordinates.
    virtual Rect ownPaintedBounds() const { return Rect::null(); }
    // Call around a change: before, to damage what was painted; after, what will be.
    void damage();
    void contentChanged();
    // Call before a change of an animated property: outside a transaction
    // with actions disabled, the change eases from what is shown now.
    void willChange(AnimatedProperty property);
    // The value the layer holds for a property.
    virtual AnimatedValue heldValue(AnimatedProperty property) const;
    // What is shown of a property while an animation runs; null otherwise.
    const AnimatedValue* presentedValue(AnimatedProperty property) const;
    // Where the running animation of a property started from; null without one.
    const AnimatedValue* animationStart(AnimatedProperty property) const;

private:
    friend class Animator;
    struct Extras;
    Extras& extras();
    void dropExtrasIfPlain();
    // The root's animator, when the layer is in a tree with a clock.
    Animator* animatorOfTree() const;
    void startAnimation(AnimatedProperty property, double duration, Timing timing, bool explicitly);
    // The last progress worked out, for the many layers that ease alike.
    struct Progress {
        double of(Timing timing, double fraction);

    private:
        bool known = false;
        Timing timing_ = Timing::linear;
        double fraction_ = 0, value_ = 0;
    };
    // Brings the layer's animations to `now`; false once none runs.
    bool advance(double now, Progress& progress);
    void endAnimations();
    bool animatesPlacementOnly() const;
    void invalidateCache();
    // Gives the stamp of this layer and of every shadowed layer above it a new value.
    void noteDrawingChange();
    void noteDrawingChange(uint64_t stamp);
    void damageRect(const Rect& local);
    // Whether a damage here reaches a damage handler: no layer up to the root hidden.
    bool shownToAListener() const;
    bool drawsNothingItself() const;
    // Damages, in one report, the area the given sublayers paint here.
    void damageSublayers(const std::vector<std::shared_ptr<Layer>>& subs);
    // Closes the holes that removals leave, so that removing many sublayers
    // one by one stays linear. Reading the sublayers or their painted area
    // closes them: readers on several threads read the root's painted area first.
    void compact() const;
    // Sets a new placement; a direct sublayer of a listening root reports a move.
    void place(const AffineTransform& transform, Point position);

    // The sublayers of a layer that has had any, with the layer they belong
    // to: a sublayer knows its superlayer through its list, so a whole list
    // changes hands by changing its owner.
    struct Sublayers {
        Sublayers();
        Layer* owner = nullptr;
        std::vector<std::shared_ptr<Layer>> list;
        size_t holes = 0;
        uint64_t stamp;  // see sublayersStamp()
    };
    Sublayers& ownSublayers();

    Sublayers* up_ = nullptr;  // the list this layer is in, its superlayer's
    mutable std::unique_ptr<Sublayers> sublayers_;
    // What few layers set, kept apart so that the many that never do (the
    // tiles' layers, at their container's origin, without shadow or running
    // animation) stay small: placement, picture, handlers, shadow, animations
    // and a root's animator.
    struct Extras {
        AffineTransform transform;
        Point position;
        Rect bounds;
        double zPosition = 0;
        std::shared_ptr<const Bitmap> contents;
        std::function<void(const Rect&)> damageHandler;
        std::function<void(const Layer&, const AffineTransform&)> moveHandler;

        Color shadowColor = Color::black();
        float shadowOpacity = 0;
        Point shadowOffset{0, -3};
        double shadowRadius = 3;
        uint64_t stamp = 0;  // see drawingStamp(); no part of plain()

        struct Running {
            AnimatedProperty property;
            Timing timing;
            bool explicitly;
            uint64_t frame;  // the animator's frame it was made in
            // It begins at the first frame after it was made, as what made it may
            // take a while: until then its start is not known (NaN).
            double begin, duration;
            AnimatedValue from;
            AnimatedValue presented;  // what the last frame drew
        };
        std::vector<Running> running;
        uint8_t presenting = 0;         // the properties a running animation draws
        Animator* animator = nullptr;   // where the running animations are registered
        size_t slot = 0;                // their place there
        std::unique_ptr<Animator> own;  // a root's, with its clock

        Extras();

        const Running* find(AnimatedProperty p) const {
            for (const Running& r : running)
                if (r.property == p) return &r;
            return nullptr;
        }
        // Whether every field has its default: the block can go.
        bool plain() const;
    };
    static const AffineTransform kIdentity;
    static const Rect kNoBounds;
    static const std::shared_ptr<const Bitmap> kNoContents;
    // After the sublayers, so that a root's animator goes before its children do.
    std::unique_ptr<Extras> extras_;
    mutable Rect paintedBounds_;
    size_t slot_ = 0;  // where this layer is in its superlayer's list, holes counted
    float opacity_ = 1;
    bool hidden_ = false;
    mutable bool paintedBoundsKnown_ = false;
};

class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> make();

    const Path& path() const { return path_; }
    void setPath(const Path& path);
    // No colour means no fill or no stroke.
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color);
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join);
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap);
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double limit);
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule);

    // What the last frame shows (see Layer::presentedOpacity).
    const Path& presentedPath() const;
    const std::optional<Color>& presentedFillColor() const;
    const std::optional<Color>& presentedStrokeColor() const;

    bool isShapeLayer() const override { return true; }

protected:
    ShapeLayer() = default;
    Rect ownPaintedBounds() const override;
    AnimatedValue heldValue(AnimatedProperty property) const override;

private:
    template <typename T>
    void change(T& field, const T& value);
    // A colour that leaves the painted area as it is: what is drawn changes, not where.
    void recolour(std::optional<Color>& field, const std::optional<Color>& value);

    Path path_;
    double lineWidth_ = 1;
    double miterLimit_ = 10;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    LineJoin lineJoin_ = LineJoin::miter;
    LineCap lineCap_ = LineCap::butt;
    FillRule fillRule_ = FillRule::nonZero;
};

}  // namespace tavrik
