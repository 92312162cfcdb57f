// The shadow filter of the layer painter: its kernel, a blurred edge against
// the Gaussian's own distribution, any part of an area worked out alone
// coming out as in the whole, and the blend of a shadow under a picture.

#include "platform/qt/layer_shadow.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace tavrik::qt {
namespace {

TEST(ShadowKernel, WeightsSumToOneAndCarryTheShift) {
    const struct {
        double sigma, shift;
        int first;
        std::vector<uint32_t> weights;  // empty: only the sum and the symmetry are checked
    } rows[] = {
        {0, 2, 2, {65535}},            // no blur, a whole shift: the plain move
        {0, 0.25, 0, {49151, 16384}},  // a quarter pixel: three quarters stay
        {0, -1.5, -2, {32767, 32768}},
        {1, 0, 0, {}},
        {1.5, 1.56, 0, {}},
        {2, -3.2, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "sigma " << row.sigma << " shift " << row.shift);
        const ShadowKernel k = shadowKernel(row.sigma, row.shift);
        uint32_t sum = 0;
        double mean = 0;
        for (size_t i = 0; i < k.weights.size(); ++i) {
            sum += k.weights[i];
            mean += double(k.weights[i]) * (k.first + int(i));
        }
        EXPECT_EQ(sum, 65535u);
        EXPECT_NEAR(mean / sum, row.shift, 0.01) << "centred on the shift";
        if (!row.weights.empty()) {
            EXPECT_EQ(k.first, row.first);
            EXPECT_EQ(k.weights, row.weights);
        }
        if (row.shift == 0) {
            for (size_t i = 0; i < k.weights.size(); ++i)
                EXPECT_NEAR(double(k.weights[i]), double(k.weights[k.weights.size() - 1 - i]), 1) << "symmetric";
        }
        // Three deviations and a pixel on each side, no more.
        EXPECT_GE(k.first, int(std::floor(row.shift - 3 * row.sigma - 1)));
        EXPECT_LE(k.last(), int(std::ceil(row.shift + 3 * row.sigma + 1)));
    }
}

// Coverage of a half plane: opaque left of column `edge`, clear right of it.
QImage halfPlane(QSize size, int edge, QPoint origin) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (x + origin.x() < edge) image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

std::vector<uint8_t> shadowOf(const QRect& target, double sigma, QPointF shift, int edge) {
    ShadowFilter filter(target, sigma, shift);
    EXPECT_TRUE(filter.usable());
    const QImage source = halfPlane(filter.source().size(), edge, filter.source().topLeft());
    std::vector<uint8_t> out;
    filter.apply(source.constBits(), source.bytesPerLine(), out);
    return out;
}

TEST(ShadowFilter, ABlurredEdgeFollowsTheGaussianAndAnyPartMatchesTheWhole) {
    // Exact below two pixels of deviation, on a coarser grid above.
    for (const double sigma : {0.7, 1.6, 2.0, 5.0, 12.0}) {
        SCOPED_TRACE(sigma);
        const double shift = 2.5;
        const int edge = 100;
        const QRect whole(40, 0, 140, 6);
        const std::vector<uint8_t> all = shadowOf(whole, sigma, {shift, 0}, edge);
        // The edge of a pixel-square half plane, moved and blurred: the
        // Gaussian's distribution over the pixel, smoothed by a pixel.
        int worst = 0;
        for (int x = whole.left(); x <= whole.right(); ++x) {
            constexpr int n = 200;
            double expected = 0;
            for (int a = 0; a < n; ++a) {
                const double u = x + (a + 0.5) / n - edge - shift;  // distance past the moved edge
                expected += 0.5 * std::erfc(u / (sigma * std::numbers::sqrt2)) / n;
            }
            worst = std::max(worst, std::abs(int(all[size_t(x - whole.left())]) - int(std::lround(expected * 255))));
        }
        EXPECT_LE(worst, sigma <= 2 ? 1 : 2);
        // Parts worked out alone, as partial repaints do.
        for (const QRect part : {QRect(40, 0, 7, 3), QRect(95, 2, 9, 4), QRect(101, 1, 50, 5), QRect(179, 5, 1, 1)}) {
            const std::vector<uint8_t> some = shadowOf(part, sigma, {shift, 0}, edge);
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    EXPECT_EQ(some[size_t(y * part.width() + x)],
                              all[size_t((part.y() - whole.y() + y) * whole.width() + part.x() - whole.x() + x)])
                        << part.x() + x << ", " << part.y() + y;
        }
    }
}

TEST(ShadowFilter, RefusesWhatCannotBeWorkedOut) {
    EXPECT_FALSE(ShadowFilter(QRect(0, 0, 10, 10), std::nan(""), {0, 0}).usable());
    EXPECT_FALSE(ShadowFilter(QRect(0, 0, 10, 10), 1, {INFINITY, 0}).usable());
    EXPECT_FALSE(ShadowFilter(QRect(0, 0, 10, 10), 1e6, {0, 0}).usable());
    EXPECT_FALSE(ShadowFilter(QRect(), 1, {0, 0}).usable());
}

TEST(ComposeShadowed, TheShadowUnderThePictureOverWhatWasThere) {
    std::mt19937 random(7);
    const auto premultiplied = [&] {
        const int a = int(random() % 256);
        return qPremultiply(qRgba(int(random() % 256), int(random() % 256), int(random() % 256), a));
    };
    // Seven pixels a row: four at once and three one by one.
    const QRect to(1, 1, 7, 3);
    QImage dst(9, 5, QImage::Format_ARGB32_Premultiplied), src(7, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) dst.setPixel(x, y, premultiplied());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) src.setPixel(x, y, (x + y) % 5 == 0 ? 0u : premultiplied());
    std::vector<uint8_t> coverage(size_t(to.width() * to.height()));
    for (auto& c : coverage) c = uint8_t(random() % 256);
    // The first four of the top row have neither shadow nor picture (left
    // as they were); the first four of the next row a picture but no shadow.
    for (int x = 0; x < 4; ++x) {
        coverage[size_t(x)] = 0;
        src.setPixel(x, 0, 0u);
        coverage[size_t(to.width() + x)] = 0;
    }
    coverage[5] = 255;
    const QRgb tint = qPremultiply(qRgba(40, 10, 20, 200));
    const QImage before = dst.copy();
    composeShadowed(dst.bits(), dst.bytesPerLine(), to, coverage.data(), tint, src.constBits(), src.bytesPerLine(), {0, 0});
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            const QRgb got = dst.pixel(x, y);
            if (!to.contains(x, y)) {
                EXPECT_EQ(got, before.pixel(x, y)) << "outside";
                continue;
            }
            const double k = coverage[size_t((y - to.y()) * to.width() + x - to.x())] / 255.0;
            const QRgb d = before.pixel(x, y), c = src.pixel(x - to.x(), y - to.y());
            const double sa = qAlpha(tint) * k / 255, ca = qAlpha(c) / 255.0;
            const auto over = [&](int s, int under, int picture) { return picture + (s * k + under * (1 - sa)) * (1 - ca); };
            const double expected[4] = {over(qAlpha(tint), qAlpha(d), qAlpha(c)), over(qRed(tint), qRed(d), qRed(c)),
                                        over(qGreen(tint), qGreen(d), qGreen(c)), over(qBlue(tint), qBlue(d), qBlue(c))};
            const int actual[4] = {qAlpha(got), qRed(got), qGreen(got), qBlue(got)};
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1.5) << x << ", " << y << " channel " << i;
        }
}

}  // namespace
}  // namespace tavrik::qt
