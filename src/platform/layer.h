#pragma once

// A retained tree of drawing layers: containers with an order, a transform,
// visibility and opacity, and shape layers that fill and stroke a path.
// Nothing animates: every change shows at the next paint. Layers are used on
// the main thread only. A root can be given a damage handler that hears, in
// root coordinates, the area every change below it touches, so a view can
// repaint just that area.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/path.h"

namespace tavrik {

enum class LineJoin : uint8_t { miter, round, bevel };
enum class LineCap : uint8_t { butt, round, square };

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

    AffineTransform toSuperlayer() const;
    // Whether local coordinates are the superlayer's (no transform, position zero).
    bool atOrigin() const {
        return !extras_ || (extras_->transform.isIdentity() && extras_->position.x == 0 && extras_->position.y == 0);
    }
    AffineTransform toRoot() const;
    const Layer& root() const;

    // What this layer and its visible sublayers may paint, in local coordinates
    // (null when nothing); cached and recomputed after changes.
    Rect paintedBounds() const;

    // Sublayers in drawing order (by z position, then insertion order).
    std::vector<const Layer*> drawingOrder() const;

    void setDamageHandler(std::function<void(const Rect&)> handler);
    // A root with a move handler hears a change of a direct sublayer's
    // transform or position as a move of that sublayer, with its previous
    // placement in the root, instead of as damage: a view can then shift
    // what it painted. Without one, a move damages the old and new areas.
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

private:
    void invalidateCache();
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
        Layer* owner = nullptr;
        std::vector<std::shared_ptr<Layer>> list;
        size_t holes = 0;
    };
    Sublayers& ownSublayers();

    Sublayers* up_ = nullptr;  // the list this layer is in, its superlayer's
    mutable std::unique_ptr<Sublayers> sublayers_;
    // What few layers set, kept apart so that the many that never do (the
    // tiles' layers, at their container's origin) stay small.
    struct Extras {
        AffineTransform transform;
        Point position;
        Rect bounds;
        double zPosition = 0;
        std::shared_ptr<const Bitmap> contents;
        std::function<void(const Rect&)> damageHandler;
        std::function<void(const Layer&, const AffineTransform&)> moveHandler;
    };
    Extras& extras();
    static const AffineTransform kIdentity;
    static const Rect kNoBounds;
    static const std::shared_ptr<const Bitmap> kNoContents;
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

    bool isShapeLayer() const override { return true; }

protected:
    ShapeLayer() = default;
    Rect ownPaintedBounds() const override;

private:
    template <typename T>
    void change(T& field, const T& value);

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
